#include "app/chart_panel_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zorvik {
namespace {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

ChartPanelWidget::ChartPanelWidget(int index, const PanelOverlay& overlay, QWidget* parent)
    : QWidget(parent),
      m_index(index),
      m_overlay(overlay),
      m_surface(QSize(1, 1), logicalDpiX(), devicePixelRatioF()) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartPanelWidget::place(const QRect& geometry) {
    setGeometry(geometry);
    m_surface.resize(geometry.size(), logicalDpiX(), devicePixelRatioF());
    update();
}

double ChartPanelWidget::widthTwips() const { return width() / m_surface.pixelsPerTwip(); }
double ChartPanelWidget::heightTwips() const { return height() / m_surface.pixelsPerTwip(); }

void ChartPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_surface.pixmap());

    auto drawHair = [&](const HairLine& hair) {
        if (!hair.visible) return;
        painter.setPen(QPen(toQColor(hair.color), 1));
        painter.drawLine(m_surface.toPixels(hair.from), m_surface.toPixels(hair.to));
    };
    drawHair(m_overlay.vertical);
    drawHair(m_overlay.horizontal);

    const ReadoutBox& box = m_overlay.box;
    if (box.visible) {
        // The box's top edge is at box.top; its height runs down from there.
        QPointF topLeft = m_surface.toPixels({box.left, box.top});
        double scale = m_surface.pixelsPerTwip();
        QRectF area(topLeft, QSizeF(box.width * scale, box.height * scale));
        painter.fillRect(area, toQColor(box.background));
        QFont font = QtSurface::baseFont();
        font.setPixelSize(std::max(1, static_cast<int>(area.height() * 0.8)));
        painter.setFont(font);
        painter.setPen(toQColor(box.foreground));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(box.text));
    }
}

void ChartPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    Point p = m_surface.fromPixels(event->position());
    emit mouseMovedTo(m_index, p.x, p.y);
}

void ChartPanelWidget::keyPressEvent(QKeyEvent* event) {
    // Keys that produce no character (arrows, function keys) are not typed;
    // Enter, Escape and Backspace carry their control character and are.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit characterTyped(m_index, event->text());
}

}  // namespace zorvik
