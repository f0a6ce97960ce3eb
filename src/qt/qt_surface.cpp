#include "qt/qt_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/line_pixels.h"
#include "qt/back_buffer.h"
#include "qt/base_font.h"
#include "qt/qt_color.h"

namespace zorvik {
namespace {

// The panel text face at a pixel size.
QFont textFont(int pixels, bool bold) {
    QFont font = baseFont();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The largest radius in pixels drawn from a stamp (RingStamps).
constexpr double kMostStampedRadius = 16;

// Coordinates far outside the picture are clamped: painting engines handle
// huge values badly, and nothing outside the pixmap is visible anyway.
QPointF clampFar(QPointF p) {
    constexpr double kFar = 1.0e6;
    return {std::clamp(p.x(), -kFar, kFar), std::clamp(p.y(), -kFar, kFar)};
}

}  // namespace

QtSurface::QtSurface(QSize logicalSize, double logicalDpi, double devicePixelRatio) {
    resize(logicalSize, logicalDpi, devicePixelRatio);
}

QPainter& QtSurface::painter() {
    if (m_target) return *m_target;
    if (!m_painter) {
        // The pixels first: a shared image is copied now, so the painter
        // paints where solid lines and boxes are written.
        QRgb* pixels = reinterpret_cast<QRgb*>(m_image.bits());
        m_pixels = directFormat() ? pixels : nullptr;
        m_painter = std::make_unique<QPainter>(&m_image);
        m_linePen.reset();
        m_smoothing = false;
    }
    return *m_painter;
}

void QtSurface::finish() {
    m_painter.reset();
    m_linePen.reset();
}

const QImage& QtSurface::image() {
    makeBuffer();
    finish();
    // The caller may keep a copy: the next write makes the image its own again.
    m_pixels = nullptr;
    return m_image;
}

void QtSurface::resize(QSize logicalSize, double logicalDpi, double devicePixelRatio) {
    finish();
    m_size = logicalSize.expandedTo(QSize(1, 1));
    m_scale = TwipsScale(logicalDpi);
    m_devicePixelRatio = devicePixelRatio;
    // Without a user scale: twips from the top-left corner, y downwards.
    m_left = 0;
    m_top = 0;
    m_right = innerWidthTwips();
    m_bottom = innerHeightTwips();
    if (!m_buffered) {
        deferBuffer();
        return;
    }
    m_image = backBufferImage(m_size * devicePixelRatio);
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(Qt::black);
    m_pixels = nullptr;
}

void QtSurface::deferBuffer() {
    finish();
    m_buffered = false;
    m_image = QImage();
    m_pixels = nullptr;
    // A new buffer starts black.
    m_kept.clear();
    m_keptScale = {m_left, m_top, m_right, m_bottom};
    keep({.kind = DrawKind::Clear, .color = {0, 0, 0}});
}

void QtSurface::makeBuffer() {
    if (m_buffered) return;
    m_buffered = true;
    m_image = backBufferImage(m_size * m_devicePixelRatio);
    m_image.setDevicePixelRatio(m_devicePixelRatio);
    m_pixels = nullptr;
    replay(std::exchange(m_kept, {}));
}

void QtSurface::paintOn(QPainter& painter) {
    if (m_buffered) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    m_target = &painter;
    m_linePen.reset();
    m_smoothing = false;
    replay(m_kept);
    m_target = nullptr;
    m_linePen.reset();
    painter.restore();
}

void QtSurface::keep(KeptCall call) {
    m_kept.push_back(std::move(call));
}

void QtSurface::replay(const std::vector<KeptCall>& calls) {
    m_left = m_keptScale[0];
    m_top = m_keptScale[1];
    m_right = m_keptScale[2];
    m_bottom = m_keptScale[3];
    for (const KeptCall& call : calls) {
        switch (call.kind) {
            case DrawKind::UserScale:
                setUserScale(call.scale[0], call.scale[1], call.scale[2], call.scale[3]);
                break;
            case DrawKind::Clear:
                clear(call.color);
                break;
            case DrawKind::Line:
                line(call.points[0], call.points[1], call.color, call.width, call.style);
                break;
            case DrawKind::Rect:
                rect(call.points[0], call.points[1], call.color);
                break;
            case DrawKind::Circle:
                circle(call.points[0], call.size, call.color);
                break;
            case DrawKind::Text:
                text(call.points[0], call.text, call.color, call.size, call.bold);
                break;
        }
    }
}

double QtSurface::innerWidthTwips() const {
    return m_scale.twips(m_size.width()).value;
}
double QtSurface::innerHeightTwips() const {
    return m_scale.twips(m_size.height()).value;
}

void QtSurface::setUserScale(double left, double top, double right, double bottom) {
    if (left == right || top == bottom) return;  // a degenerate scale is skipped
    if (keepsCalls()) keep({.kind = DrawKind::UserScale, .scale = {left, top, right, bottom}});
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

QPointF QtSurface::toPixels(Point user) const {
    double x = (user.x - m_left) / (m_right - m_left) * m_size.width();
    double y = (user.y - m_top) / (m_bottom - m_top) * m_size.height();
    return {x, y};
}

Point QtSurface::fromPixels(QPointF pixels) const {
    double x = m_left + pixels.x() / m_size.width() * (m_right - m_left);
    double y = m_top + pixels.y() / m_size.height() * (m_bottom - m_top);
    return {x, y};
}

void QtSurface::clear(Rgb background) {
    if (keepsCalls()) {
        // What was kept before is painted over.
        m_kept.clear();
        m_keptScale = {m_left, m_top, m_right, m_bottom};
        keep({.kind = DrawKind::Clear, .color = background});
        return;
    }
    if (m_target) {
        m_target->fillRect(QRect(QPoint(0, 0), m_size), toQColor(background));
        return;
    }
    finish();
    m_image.fill(toQColor(background));
    m_pixels = nullptr;
}

void QtSurface::line(Point from, Point to, Rgb color, int widthPx, LineStyle style) {
    if (keepsCalls()) {
        keep(
            {.kind = DrawKind::Line, .points = {from, to}, .color = color, .width = widthPx, .style = style});
        return;
    }
    QPointF a = toPixels(from);
    QPointF b = toPixels(to);
    if (!finite(a) || !finite(b)) return;
    if (style == LineStyle::Solid) {
        // Filled as the rectangles of pixels it covers: a panel draws
        // thousands of short 2-pixel lines, and stroking them with a pen
        // costs several times as much.
        a = clampFar(a);
        b = clampFar(b);
        m_linePixels.clear();
        appendLinePixels({a.x(), a.y()}, {b.x(), b.y()}, widthPx, m_size.width(), m_size.height(),
                         m_linePixels);
        // Smoothing would send every rectangle through the general rasteriser;
        // off, as a later box (rect) expects it whichever way the line went.
        if (m_smoothing) {
            painter().setRenderHint(QPainter::Antialiasing, false);
            m_smoothing = false;
        }
        const QColor fill = toQColor(color);
        if (directPixels()) {
            fillDirect(m_linePixels, fill.rgb());
            return;
        }
        QPainter& p = painter();
        for (const PixelRect& r : m_linePixels) p.fillRect(QRect(r.x, r.y, r.width, r.height), fill);
        return;
    }
    QPainter& p = painter();
    const LinePen wanted{color, widthPx, style};
    if (m_linePen != wanted) {
        m_smoothing = false;
        QPen pen(toQColor(color));
        pen.setWidthF(widthPx);
        pen.setCapStyle(Qt::FlatCap);
        pen.setStyle(style == LineStyle::Dashed ? Qt::DashLine : Qt::DotLine);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(pen);
        m_linePen = wanted;
    }
    p.drawLine(clampFar(a), clampFar(b));
}

void QtSurface::rect(Point corner1, Point corner2, Rgb color) {
    if (keepsCalls()) {
        keep({.kind = DrawKind::Rect, .points = {corner1, corner2}, .color = color});
        return;
    }
    QPointF a = toPixels(corner1);
    QPointF b = toPixels(corner2);
    if (!finite(a) || !finite(b)) return;
    QRectF r = QRectF(clampFar(a), clampFar(b)).normalized();
    // A box of no height (a candle whose close equals its open) still shows
    // as one pixel line, as a filled box does on the classic picture boxes.
    if (r.width() < 1) r.setWidth(1);
    if (r.height() < 1) r.setHeight(1);
    // Unsmoothed, the painter fills the whole pixels between the corners
    // rounded to the nearest pixel edge (qRound); a panel fills a box per
    // candle, and writing them here costs a fraction of the painter's call.
    if (!m_smoothing && directPixels()) {
        const int left = qRound(r.left());
        const int top = qRound(r.top());
        m_linePixels.assign({PixelRect{left, top, qRound(r.right()) - left, qRound(r.bottom()) - top}});
        fillDirect(m_linePixels, toQColor(color).rgb());
        return;
    }
    painter().fillRect(r, toQColor(color));
}

void QtSurface::circle(Point centre, double radius, Rgb color) {
    if (keepsCalls()) {
        keep({.kind = DrawKind::Circle, .points = {centre}, .color = color, .size = radius});
        return;
    }
    QPointF c = toPixels(centre);
    double r = std::abs(radius / (m_right - m_left) * m_size.width());
    if (!finite(c) || !std::isfinite(r)) return;
    QPainter& p = painter();
    // A small ring, a bar's marker, is stamped; on a high-DPI screen the
    // stamp would be scaled, so it is stroked there.
    if (r <= kMostStampedRadius && m_devicePixelRatio == 1) {
        m_rings.stamp(p, clampFar(c), r, toQColor(color).rgb());
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    m_smoothing = true;
    p.setPen(QPen(toQColor(color), 1));
    m_linePen.reset();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(clampFar(c), r, r);
}

void QtSurface::text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) {
    if (utf8.empty()) return;
    if (keepsCalls()) {
        keep({.kind = DrawKind::Text,
              .points = {topLeft},
              .color = color,
              .text = utf8,
              .size = points,
              .bold = bold});
        return;
    }
    QPointF p = toPixels(topLeft);
    if (!finite(p)) return;
    const int pixels = textPixels(points);
    if (pixels != m_fontPixels || bold != m_fontBold) {
        m_font = textFont(pixels, bold);
        m_fontPixels = pixels;
        m_fontBold = bold;
        m_fontAscent = QFontMetricsF(m_font).ascent();
    }
    QPainter& painter = this->painter();
    painter.setFont(m_font);
    painter.setPen(toQColor(color));
    m_linePen.reset();
    painter.drawText(clampFar(p) + QPointF(0, m_fontAscent), QString::fromUtf8(utf8));
}

bool QtSurface::directFormat() const {
    return m_buffered && m_image.devicePixelRatio() == 1 && m_image.format() == QImage::Format_RGB32;
}

QRgb* QtSurface::directPixels() {
    if (m_target) return nullptr;
    // Kept until the image changes (resize, clear, a copy handed out).
    if (!m_pixels && directFormat()) m_pixels = reinterpret_cast<QRgb*>(m_image.bits());
    return m_pixels;
}

void QtSurface::fillDirect(const std::vector<PixelRect>& rects, QRgb color) {
    // A solid opaque fill writes the colour itself, as the painter's fillRect
    // does; a few pixels a rectangle cost less than a painter call each.
    QRgb* pixels = directPixels();
    const qsizetype stride = m_image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const int width = m_image.width();
    const int height = m_image.height();
    for (const PixelRect& r : rects) {
        const int left = std::max(r.x, 0);
        const int right = std::min(r.x + r.width, width);
        const int top = std::max(r.y, 0);
        const int bottom = std::min(r.y + r.height, height);
        for (int y = top; y < bottom; ++y)
            std::fill(pixels + y * stride + left, pixels + y * stride + right, color);
    }
}

int QtSurface::textPixels(double points) const {
    // Points are 1/72 inch; scale by the logical DPI the twips use, so text
    // keeps its size relative to the panel whatever the screen reports.
    return std::max(1, static_cast<int>(std::lround(points * m_scale.logicalDpi() / 72.0)));
}

double QtSurface::textWidthTwips(const std::string& utf8, double points, bool bold) const {
    if (utf8.empty() || !std::isfinite(points)) return 0;
    const QFontMetricsF metrics(textFont(textPixels(points), bold));
    return m_scale.twips(metrics.horizontalAdvance(QString::fromUtf8(utf8))).value;
}

}  // namespace zorvik
