#include "app/chart_panel_widget.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <array>
#include <cmath>

#include "app/after_first_paint.h"
#include "chart/chart_palette.h"
#include "chart/info_box_place.h"
#include "chart/readout_box_span.h"
#include "qt/base_font.h"
#include "qt/qt_color.h"

namespace zorvik {
namespace {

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
    const TwipsScale& scale = surface.twipsScale();
    const double height = scale.exactPixels({box.height});
    const QFontMetricsF metrics(boxFont(height));
    const double textTwips = scale.twips(metrics.horizontalAdvance(QString::fromStdString(box.text))).value;
    const double panelRight = surface.fromPixels(QPointF(surface.logicalSize().width(), 0)).x;
    const ReadoutBoxSpan span = fitReadoutBox(textTwips, box, panelRight);
    return QRectF(surface.toPixels({span.left, box.top}), QSizeF(scale.exactPixels({span.width}), height));
}

// The info box's text: the panel's 10-point face, at the screen's resolution.
QFont infoFont() {
    QFont font = baseFont();
    font.setPointSizeF(10);
    return font;
}

constexpr double kInfoPadding = 4;  // logical pixels around the lines
constexpr double kInfoColumnGap = 8;
constexpr qsizetype kInfoTextCacheSize = 4096;

// The keys a chart panel reads itself instead of typing them into the wizard.
bool isChartKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Escape:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// The info box's layouts, most readable first: a line per field; the date on
// top and the fields in two or three columns below it where the plot is too
// short or every corner is over the bar; and, most compact, the date as the
// first cell of three columns. A layout too wide for the plot gives way to
// the next (placeInfoBox).
constexpr std::array<InfoGrid, 4> kInfoGrids{{{1, false}, {2, false}, {3, false}, {3, true}}};

}  // namespace

ChartPanelWidget::ChartPanelWidget(int index, const PanelOverlay& overlay, QWidget* parent)
    : QWidget(parent),
      m_index(index),
      m_sessionOverlay(overlay),
      m_surface(QSize(1, 1), logicalDpiX(), devicePixelRatioF()),
      m_overlay(overlay),
      m_infoFont(infoFont()),
      m_infoLineHeight(QFontMetricsF(m_infoFont, this).height()) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The first view is painted straight from the drawers' calls; the back
    // buffer the crosshair is painted over comes once the view is on screen.
    m_surface.deferBuffer();
    afterFirstEnabledPaint(this, [this] { m_surface.makeBuffer(); });
}

void ChartPanelWidget::place(const QRect& geometry) {
    setGeometry(geometry);
    m_surface.resize(geometry.size(), logicalDpiX(), devicePixelRatioF());
    update();
}

double ChartPanelWidget::widthTwips() const {
    return m_surface.twipsScale().twips(width()).value;
}
double ChartPanelWidget::heightTwips() const {
    return m_surface.twipsScale().twips(height()).value;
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
    const TwipsScale& scale = m_surface.twipsScale();
    const auto pixels = [&](Point design) {
        return QPointF(scale.exactPixels({design.x}), scale.exactPixels({design.y}));
    };
    for (HairLine* hair : {&placed.vertical, &placed.horizontal}) {
        if (hair->space != HairSpace::Design) continue;
        hair->from = m_surface.fromPixels(pixels(hair->from));
        hair->to = m_surface.fromPixels(pixels(hair->to));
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
    if (overlay.info.visible) region += coverOf(infoLayout(overlay.info).area);
    return region;
}

const QStaticText& ChartPanelWidget::infoText(const std::string& text) const {
    const QString key = QString::fromStdString(text);
    auto found = m_infoTexts.constFind(key);
    if (found != m_infoTexts.constEnd()) return *found;
    // Bounded: a few thousand texts cover every bar of the three panels.
    if (m_infoTexts.size() >= kInfoTextCacheSize) m_infoTexts.clear();
    QStaticText laidOut(key);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), m_infoFont);
    return *m_infoTexts.insert(key, laidOut);
}

ChartPanelWidget::InfoLayout ChartPanelWidget::infoLayout(const InfoBox& info) const {
    if (!info.visible) return {};
    std::vector<InfoLineWidth> widths;
    widths.reserve(info.lines.size());
    for (const InfoLine& line : info.lines) {
        // The date line has no label.
        const bool head = line.label.empty();
        widths.push_back(
            {head ? 0 : infoText(line.label).size().width(), infoText(line.text).size().width(), head});
    }
    const TwipsScale& scale = m_surface.twipsScale();
    std::array<InfoGridLayout, kInfoGrids.size()> grids;
    std::array<QSizeF, kInfoGrids.size()> pixels;
    std::array<InfoBoxSize, kInfoGrids.size()> layouts;
    for (std::size_t i = 0; i < kInfoGrids.size(); ++i) {
        grids[i] = layoutInfoGrid(widths, kInfoGrids[i], kInfoColumnGap);
        // One padding more at the right: the arrows after the trend values come
        // from a fallback face whose ink may run past its advance.
        pixels[i] =
            QSizeF(grids[i].width + 3 * kInfoPadding, grids[i].rows * m_infoLineHeight + 2 * kInfoPadding);
        layouts[i] = InfoBoxSize{scale.twips(pixels[i].width()).value, scale.twips(pixels[i].height()).value};
    }
    const InfoBoxPlacement placed = placeInfoBox(layouts, info.bar, info.plotWidth, info.plotHeight);
    const auto chosen = static_cast<std::size_t>(placed.layout);
    return {QRectF(m_surface.toPixels(placed.topLeft), pixels[chosen]), std::move(grids[chosen])};
}

QRectF ChartPanelWidget::infoBoxArea() const {
    return infoLayout(placedOverlay().info).area;
}

QList<QRectF> ChartPanelWidget::infoTextAreas() const {
    const InfoBox& info = placedOverlay().info;
    QList<QRectF> areas;
    for (const InfoText& placed : infoTexts(info, infoLayout(info)))
        areas.append(QRectF(placed.topLeft, placed.text->size()));
    return areas;
}

std::vector<ChartPanelWidget::InfoText> ChartPanelWidget::infoTexts(const InfoBox& info,
                                                                    const InfoLayout& layout) const {
    std::vector<InfoText> texts;
    if (!info.visible) return texts;
    const InfoGridLayout& grid = layout.grid;
    const QPointF inner = layout.area.topLeft() + QPointF(kInfoPadding, kInfoPadding);
    double y = inner.y();
    int cell = 0;
    for (const InfoLine& line : info.lines) {
        const QStaticText& text = infoText(line.text);
        const bool head = line.label.empty();
        if (head && grid.headRows > 0) {
            // A head line above the grid.
            texts.push_back({QPointF(inner.x(), y), &text, line.color});
            y += m_infoLineHeight;
            continue;
        }
        // Cells run down the first column, then down the next.
        const auto column = static_cast<std::size_t>(grid.perColumn > 0 ? cell / grid.perColumn : 0);
        const double left = inner.x() + grid.columnLeft[column];
        const double top = y + (grid.perColumn > 0 ? cell % grid.perColumn : 0) * m_infoLineHeight;
        ++cell;
        if (head) {
            texts.push_back({QPointF(left, top), &text, line.color});
            continue;
        }
        texts.push_back({QPointF(left, top), &infoText(line.label), palette::hair});
        // Values are right-aligned so their decimals line up.
        texts.push_back(
            {QPointF(left + grid.columnWidth[column] - text.size().width(), top), &text, line.color});
    }
    return texts;
}

void ChartPanelWidget::paintInfo(QPainter& painter, const InfoBox& info, const InfoLayout& layout) const {
    painter.fillRect(layout.area, toQColor(palette::infoBackground));
    painter.setPen(QPen(toQColor(palette::hair), 1));
    painter.drawRect(layout.area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(m_infoFont);
    for (const InfoText& placed : infoTexts(info, layout)) {
        painter.setPen(toQColor(placed.color));
        painter.drawStaticText(placed.topLeft, *placed.text);
    }
}

void ChartPanelWidget::updateOverlay() {
    update(m_paintedOverlay + overlayRegion(placedOverlay()));
}

void ChartPanelWidget::paintEvent(QPaintEvent* event) {
    m_overlay = placedOverlay();
    m_paintedOverlay = overlayRegion(m_overlay);
    QPainter painter(this);
    const bool whole = event->region() == QRegion(rect());
    if (!m_surface.hasBuffer() && whole) {
        // The whole panel without a back buffer yet (the first view): the
        // drawers' calls are painted straight onto the window.
        m_surface.paintOn(painter);
        paintOverlay(painter, rect());
    } else {
        // A part (the crosshair moved) is copied from the back buffer, made
        // now if it is still to come.
        const QImage& picture = m_surface.image();
        const double ratio = picture.devicePixelRatio();
        // Rectangle by rectangle: a rectangular clip keeps the blit and the hairs
        // on the raster engine's fast paths, where a clip to the whole region (a
        // cross of hair strips) is tested pixel by pixel along the lines.
        for (const QRect& part : event->region()) {
            painter.setClipRect(part);
            painter.drawImage(QRectF(part), picture,
                              QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
            paintOverlay(painter, part);
        }
        painter.setClipping(false);
    }
    // The info box once, whole: it is opaque, so painting it past the
    // parts repaints only its own pixels, and its texts are drawn once.
    if (m_overlay.info.visible) {
        const InfoLayout info = infoLayout(m_overlay.info);
        if (event->region().intersects(coverOf(info.area))) paintInfo(painter, m_overlay.info, info);
    }
    if (!m_notice.isEmpty()) {
        painter.setPen(toQColor(palette::white));
        painter.drawText(rect(), Qt::AlignCenter, m_notice);
    }
    if (!m_edgeNotice.isEmpty()) {
        painter.setPen(toQColor(palette::white));
        painter.drawText(rect().adjusted(kInfoPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_edgeNotice);
    }
}

void ChartPanelWidget::setEdgeNotice(const QString& notice) {
    if (notice == m_edgeNotice) return;
    m_edgeNotice = notice;
    update();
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
        const double padding = m_surface.twipsScale().exactPixels({readoutTextPadding});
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
    if (m_dragFrom && (event->buttons() & Qt::LeftButton)) emit draggedBy(m_index, p.x - *m_dragFrom);
    emit mouseMovedTo(m_index, p.x, p.y);
}

void ChartPanelWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Point at = m_surface.fromPixels(event->position());
    m_dragFrom = at.x;
    emit dragStarted(m_index, at.x, at.y);
}

void ChartPanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragFrom.reset();
        emit released(m_index);
    }
    QWidget::mouseReleaseEvent(event);
}

void ChartPanelWidget::contextMenuEvent(QContextMenuEvent* event) {
    const Point at = m_surface.fromPixels(event->pos());
    emit contextMenuAsked(m_index, at.x, at.y, event->globalPos());
    event->accept();
}

void ChartPanelWidget::wheelEvent(QWheelEvent* event) {
    // A notch is 120 eighths of a degree; a touchpad's smaller steps add up to one.
    m_wheelTurn += event->angleDelta().y();
    const int notches = m_wheelTurn / 120;
    m_wheelTurn -= notches * 120;
    if (notches != 0) emit wheelTurned(m_index, m_surface.fromPixels(event->position()).x, notches);
    event->accept();
}

void ChartPanelWidget::leaveEvent(QEvent* event) {
    emit pointerLeft(m_index);
    QWidget::leaveEvent(event);
}

void ChartPanelWidget::keyPressEvent(QKeyEvent* event) {
    // The keys that read, zoom and scroll the chart, and Esc although it
    // carries a control character, are the chart's; held down, they repeat.
    if (isChartKey(event->key())) {
        emit chartKeyPressed(event->key());
        return;
    }
    // Other keys that produce no character (function keys) are not typed;
    // Enter and Backspace carry their control character and are.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit characterTyped(m_index, event->text());
}

}  // namespace zorvik
