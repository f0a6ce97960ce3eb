/*
 * Finds the drawing under a pointer: hitDrawings asks hitShape of each shape from the last drawn
 * back, so the one on top wins, and sets the drawing index that hitShape leaves 0. hitShape tries
 * handles first, then line pieces through distanceToPiece, then a note's text box.
 */
#include "drawings/hit_test.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

double distanceToPiece(Point at, const LinePiece& line) {
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    // A piece of zero length keeps t at 0 and so measures to its one point; clamping t makes
    // points beyond either end measure to that end.
    if (length2 > 0)
        t = std::clamp(((at.x - line.from.x) * dx + (at.y - line.from.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(at.x - (line.from.x + t * dx), at.y - (line.from.y + t * dy));
}

std::optional<DrawingHit> hitShape(const DrawingShape& shape, Point at, double tolerance) {
    int nearest = -1;
    double nearestDistance = tolerance;
    for (std::size_t i = 0; i < shape.handles.size(); ++i) {
        const double distance = std::hypot(at.x - shape.handles[i].x, at.y - shape.handles[i].y);
        if (distance <= nearestDistance) {
            nearest = static_cast<int>(i);
            nearestDistance = distance;
        }
    }
    // A handle wins over lines and text even when a line passes nearer.
    if (nearest >= 0) return DrawingHit{0, nearest};
    for (const LinePiece& line : shape.lines)
        if (distanceToPiece(at, line) <= tolerance) return DrawingHit{};
    if (shape.textBox && at.x >= shape.textBox->left && at.x <= shape.textBox->right &&
        at.y >= shape.textBox->bottom && at.y <= shape.textBox->top)
        return DrawingHit{};
    return std::nullopt;
}

std::optional<DrawingHit> hitDrawings(const std::vector<DrawingShape>& shapes, Point at, double tolerance) {
    for (std::size_t i = shapes.size(); i-- > 0;)
        if (auto hit = hitShape(shapes[i], at, tolerance)) {
            hit->drawing = i;
            return hit;
        }
    return std::nullopt;
}

}  // namespace zorvik
