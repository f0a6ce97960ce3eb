/*
 * Clips a line given by two points to a plot rectangle by narrowing the range of its parameter t
 * edge by edge.
 */
#include "drawings/line_clip.h"

#include <cmath>
#include <limits>

namespace zorvik {

std::optional<LinePiece> clipLine(Point from, Point to, LineReach reach, const PlotRect& box) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (reach != LineReach::Segment && dx == 0 && dy == 0) return std::nullopt;
    const double infinity = std::numeric_limits<double>::infinity();
    // The line is from + t * (to - from); t runs over [low, high].
    double low = reach == LineReach::Line ? -infinity : 0.0;
    double high = reach == LineReach::Segment ? 1.0 : infinity;
    // Each edge as p * t <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {from.x - box.left, box.right - from.x, from.y - box.bottom, box.top - from.y};
    for (int edge = 0; edge < 4; ++edge) {
        // A line parallel to this edge lies wholly outside it when q is negative, and otherwise
        // the edge sets no bound; a segment of two equal points inside the box comes back as
        // itself.
        if (p[edge] == 0) {
            if (q[edge] < 0) return std::nullopt;
            continue;
        }
        // From (0,0) to (10,0) as a segment in a box from x 2 to 5: the left edge raises low to
        // 0.2, the right lowers high to 0.5, giving (2,0) to (5,0).
        const double t = q[edge] / p[edge];
        if (p[edge] < 0) {
            if (t > low) low = t;
        } else if (t < high) {
            high = t;
        }
        if (low > high) return std::nullopt;
    }
    if (!std::isfinite(low) || !std::isfinite(high)) return std::nullopt;
    return LinePiece{{from.x + low * dx, from.y + low * dy}, {from.x + high * dx, from.y + high * dy}};
}

}  // namespace zorvik
