#pragma once

#include <optional>

#include "drawings/drawing.h"

namespace zorvik {

/// What a re-basing of the day series makes of a point of a forward-adjusted
/// drawing whose date's day bar now closes at `close` (nothing when no day
/// bar at or before its date is stored): with `move`, a point whose basis
/// differs is moved by close / basis; the basis becomes `close` either way.
/// A point without a day bar keeps its price and basis.
DrawingPoint rebasedPoint(const DrawingPoint& point, std::optional<double> close, bool move);

}  // namespace zorvik
