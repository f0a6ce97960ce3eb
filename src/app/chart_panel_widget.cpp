#include "app/chart_panel_widget.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "chart/readout_box_span.h"
#include "qt/base_font.h"

namespace zorvik {
namespace {

QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The value box's font: its pixel size follows the box's height in logical pixels.
QFont boxFont(double heightPixels) {
    QFont font = baseFont();
    font.setPixelSize(std::max(1, static_cast<int>(heightPixels * 0.8)));
    return font;
}

// The value box in logical pixels; its top edge is at box.top and its height
// runs down from there. It is as wide as its text needs and ends at the
// latest at the panel's right edge.
QRectF boxArea(const QtSurface& surface, const ReadoutBox& box) {
    const double scale = surface.pixelsPerTwip();
    const QFontMetricsF metrics(boxFont(box.height * scale));
    const double textTwips = metrics.horizontalAdvance(QString::fromStdString(box.text)) / scale;
    const double panelRight = surface.fromPixels(QPointF(surface.logicalSize().width(), 0)).x;
    const ReadoutBoxSpan span = fitReadoutBox(textTwips, box, panelRight);
    return QRectF(surface.toPixels({span.left, box.top}), QSizeF(span.width * scale, box.height * scale));
}

}  // namespace

ChartPanelWidget::ChartPanelWidget(int index, const PanelOverlay& overlay, QWidget* parent)
    : QWidget(parent),
      m_index(index),
      m_sessionOverlay(overlay),
      m_surface(QSize(1, 1), logicalDpiX(), devicePixelRatioF()),
      m_overlay(overlay) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartPanelWidget::place(const QRect& geometry) {
    setGeometry(geometry);
    m_surface.resize(geometry.size(), logicalDpiX(), devicePixelRatioF());
    update();
}

double ChartPanelWidget::widthTwips() const {
    return width() / m_surface.pixelsPerTwip();
}
double ChartPanelWidget::heightTwips() const {
    return height() / m_surface.pixelsPerTwip();
}

QRect ChartPanelWidget::coverOf(const QRectF& area) const {
    const QRectF bounds(rect());
    if (!std::isfinite(area.left()) || !std::isfinite(area.top()) || !std::isfinite(area.right()) ||
        !std::isfinite(area.bottom()))
        return rect();
    return area.normalized().adjusted(-2, -2, 2, 2).intersected(bounds).toAlignedRect();
}

PanelOverlay ChartPanelWidget::placedOverlay() const {
    PanelOverlay placed = m_sessionOverlay;
    const double perTwip = m_surface.pixelsPerTwip();
    for (HairLine* hair : {&placed.vertical, &placed.horizontal}) {
        if (hair->space != HairSpace::Design) continue;
        hair->from = m_surface.fromPixels(QPointF(hair->from.x, hair->from.y) * perTwip);
        hair->to = m_surface.fromPixels(QPointF(hair->to.x, hair->to.y) * perTwip);
        hair->space = HairSpace::Panel;
    }
    return placed;
}

QRegion ChartPanelWidget::overlayRegion(const PanelOverlay& overlay) const {
    QRegion region;
    for (const HairLine* hair : {&overlay.vertical, &overlay.horizontal})
        if (hair->visible)
            region += coverOf(QRectF(m_surface.toPixels(hair->from), m_surface.toPixels(hair->to)));
    if (overlay.box.visible) region += coverOf(boxArea(m_surface, overlay.box));
    return region;
}

void ChartPanelWidget::updateOverlay() {
    update(m_paintedOverlay + overlayRegion(placedOverlay()));
}

void ChartPanelWidget::paintEvent(QPaintEvent* event) {
    m_overlay = placedOverlay();
    m_paintedOverlay = overlayRegion(m_overlay);
    const QPixmap& picture = m_surface.pixmap();
    const double ratio = picture.devicePixelRatio();
    QPainter painter(this);
    // Rectangle by rectangle: a rectangular clip keeps the blit and the hairs
    // on the raster engine's fast paths, where a clip to the whole region (a
    // cross of hair strips) is tested pixel by pixel along the lines.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        painter.drawPixmap(QRectF(part), picture,
                           QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
        paintOverlay(painter, part);
    }
    if (!m_notice.isEmpty()) {
        painter.setClipping(false);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_notice);
    }
}

void ChartPanelWidget::setNotice(const QString& notice) {
    if (notice == m_notice) return;
    m_notice = notice;
    update();
}

void ChartPanelWidget::paintOverlay(QPainter& painter, const QRect& part) const {
    auto drawHair = [&](const HairLine& hair) {
        const QPointF from = m_surface.toPixels(hair.from);
        const QPointF to = m_surface.toPixels(hair.to);
        if (!hair.visible || !coverOf(QRectF(from, to)).intersects(part)) return;
        painter.setPen(QPen(toQColor(hair.color), 1));
        painter.drawLine(from, to);
    };
    drawHair(m_overlay.vertical);
    drawHair(m_overlay.horizontal);

    const ReadoutBox& box = m_overlay.box;
    const QRectF area = boxArea(m_surface, box);
    if (box.visible && coverOf(area).intersects(part)) {
        painter.fillRect(area, toQColor(box.background));
        painter.setFont(boxFont(area.height()));
        painter.setPen(toQColor(box.foreground));
        const double padding = readoutTextPadding * m_surface.pixelsPerTwip();
        painter.drawText(area.adjusted(padding, 0, -padding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(box.text));
    }
}

bool ChartPanelWidget::event(QEvent* event) {
    // Alt or Meta alone would put the menu bar into keyboard navigation,
    // which then takes the keys typed for the wizard; on a chart panel a
    // modifier alone does nothing.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Meta) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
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
