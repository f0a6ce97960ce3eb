/*
 * Installs a one-shot event filter parented to the widget: on the first paint while the widget is
 * enabled it removes itself, queues the work as a zero-delay timer tied to the widget and deletes
 * itself later.
 */
#include "app/after_first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace zorvik {
namespace {

// Lets the paint event through, then queues the work behind it.
class FirstPaintHook : public QObject {
public:
    FirstPaintHook(QWidget* widget, std::function<void()> work)
        : QObject(widget), m_widget(widget), m_work(std::move(work)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Paints while disabled are passed through and the hook keeps waiting.
        if (event->type() != QEvent::Paint || !m_widget->isEnabled()) return false;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, watched, std::move(m_work));
        deleteLater();
        // False lets the paint reach the widget.
        return false;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_work;
};

}  // namespace

void afterFirstEnabledPaint(QWidget* widget, std::function<void()> work) {
    widget->installEventFilter(new FirstPaintHook(widget, std::move(work)));
}

}  // namespace zorvik
