#include "app/watchlist_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvik {

WatchlistWidget::WatchlistWidget(QWidget* parent)
    : QWidget(parent), m_surface(QSize(1, 1), logicalDpiX(), devicePixelRatioF()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WatchlistWidget::place(const QRect& geometry) {
    setGeometry(geometry);
    m_surface.resize(geometry.size(), logicalDpiX(), devicePixelRatioF());
    update();
}

void WatchlistWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface.image());
}

void WatchlistWidget::mousePressEvent(QMouseEvent* event) {
    emit pressedAt(m_surface.twipsScale().twips(event->position().x()).value,
                   m_surface.twipsScale().twips(event->position().y()).value);
}

}  // namespace zorvik
