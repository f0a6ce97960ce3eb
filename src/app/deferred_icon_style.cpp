/*
 * Hands out, for the tool bar's two extension button icons, a QIcon whose engine asks the base
 * style for the real icon only when the icon is first painted, sized or queried. Every other
 * standard icon comes straight from the proxy. The engine makes the real icon once, keeps it, and
 * passes each paint, pixmap and size call on to it.
 */
#include "app/deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

namespace zorvik {
namespace {

// An icon that asks `style` for its standard icon at its first use.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Answers without making the icon, so a null check on the QIcon does not cause the read.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("zorvik.deferred"); }
    // The copy takes the made flag and the kept icon along, so a clone made after first use does
    // not read again.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // Made once: a style already destroyed leaves an empty icon, and m_made stops any later retry.
    const QIcon& icon() {
        if (!m_made) {
            if (m_style) m_icon = m_style->standardIcon(m_which);
            m_made = true;
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_made = false;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
    // The engine gets baseStyle(), not this proxy, so its later call reaches the wrapped style
    // instead of coming back here for another deferred icon.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace zorvik
