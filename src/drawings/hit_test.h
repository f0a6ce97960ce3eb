#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "drawings/drawing_shape.h"

namespace zorvik {

/// What a pointer is over: one of a drawing's points (its handle) or the
/// drawing itself.
struct DrawingHit {
    std::size_t drawing = 0;  ///< index in the list tested
    int handle = -1;          ///< the point's index; -1 for the drawing's lines or text
    bool operator==(const DrawingHit&) const = default;
};

/// The distance from `at` to the piece `line` (twips).
double distanceToPiece(Point at, const LinePiece& line);

/// Whether `at` lies within `tolerance` (twips) of `shape`: of a handle
/// (reported first, the nearest), a line, or inside a note's text box. The
/// hit's drawing index is left 0.
std::optional<DrawingHit> hitShape(const DrawingShape& shape, Point at, double tolerance);

/// The drawing of `shapes` (drawn in that order, so the last lies on top)
/// that `at` is over, within `tolerance` twips; nothing when none is.
std::optional<DrawingHit> hitDrawings(const std::vector<DrawingShape>& shapes, Point at, double tolerance);

}  // namespace zorvik
