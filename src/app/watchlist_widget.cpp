#include "app/watchlist_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace zorvik {

WatchlistWidget::WatchlistWidget(QWidget* parent)
    : QWidget(parent), m_surface(QSize(1, 1), logicalDpiX(), devicePixelRatioF()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drawn straight onto the window while whole: the first view costs no
    // buffer to make, fill and copy. A part repainted makes the buffer.
    m_surface.deferBuffer();
}

void WatchlistWidget::place(const QRect& geometry) {
    setGeometry(geometry);
    m_surface.resize(geometry.size(), logicalDpiX(), devicePixelRatioF());
    update();
}

void WatchlistWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!m_surface.hasBuffer() && event->region() == QRegion(rect())) {
        m_surface.paintOn(painter);
        return;
    }
    painter.drawImage(0, 0, m_surface.image());
}

void WatchlistWidget::mousePressEvent(QMouseEvent* event) {
    emit pressedAt(m_surface.twipsScale().twips(event->position().x()).value,
                   m_surface.twipsScale().twips(event->position().y()).value);
}

}  // namespace zorvik
