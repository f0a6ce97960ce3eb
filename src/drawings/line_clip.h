#pragma once

#include <optional>

#include "chart/info_box_place.h"
#include "chart/surface.h"

namespace zorvik {

/// A straight piece between two points.
struct LinePiece {
    Point from;
    Point to;
    bool operator==(const LinePiece&) const = default;
};

/// How far a line through two points runs: between them, from the first on
/// through the second, or both ways without end.
enum class LineReach { Segment, Ray, Line };

/// The part inside `box` of the line from `from` through `to` (Liang-Barsky),
/// reaching as `reach` says; nothing when no part is inside, or for a line of
/// two equal points that is not a segment.
std::optional<LinePiece> clipLine(Point from, Point to, LineReach reach, const PlotRect& box);

}  // namespace zorvik
