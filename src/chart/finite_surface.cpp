/*
 * Wraps another Surface and passes each drawing call on only when every coordinate, radius, point
 * size or scale bound in it is finite, so values from a degenerate scale reach no painter. Size
 * queries and clear pass straight through, and textWidthTwips answers 0 for a non-finite size
 * without asking the target.
 */
#include "chart/finite_surface.h"

#include <cmath>

namespace zorvik {

namespace {

// A NaN in either coordinate fails isfinite, so such a point drops the whole call.
bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

FiniteSurface::FiniteSurface(Surface& target) : m_target(target) {}

double FiniteSurface::innerWidthTwips() const {
    return m_target.innerWidthTwips();
}

double FiniteSurface::innerHeightTwips() const {
    return m_target.innerHeightTwips();
}

void FiniteSurface::setUserScale(double left, double top, double right, double bottom) {
    // A non-finite bound skips the call, so the target keeps whatever scale it had before.
    if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)) {
        m_target.setUserScale(left, top, right, bottom);
    }
}

void FiniteSurface::clear(Rgb background) {
    m_target.clear(background);
}

void FiniteSurface::line(Point from, Point to, Rgb color, int widthPx, LineStyle style) {
    if (finite(from) && finite(to)) m_target.line(from, to, color, widthPx, style);
}

void FiniteSurface::rect(Point corner1, Point corner2, Rgb color) {
    if (finite(corner1) && finite(corner2)) m_target.rect(corner1, corner2, color);
}

void FiniteSurface::circle(Point centre, double radius, Rgb color) {
    if (finite(centre) && std::isfinite(radius)) m_target.circle(centre, radius, color);
}

void FiniteSurface::text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) {
    if (finite(topLeft) && std::isfinite(points)) m_target.text(topLeft, utf8, color, points, bold);
}

}  // namespace zorvik

namespace zorvik {

double FiniteSurface::textWidthTwips(const std::string& utf8, double points, bool bold) const {
    // A non-finite size draws no text, so 0 keeps width sums finite.
    return std::isfinite(points) ? m_target.textWidthTwips(utf8, points, bold) : 0.0;
}

}  // namespace zorvik
