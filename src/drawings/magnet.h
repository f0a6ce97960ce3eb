#pragma once

#include <optional>

#include "analysis/trend_table.h"
#include "drawings/drawing.h"
#include "market/panel_settings.h"

namespace zorvik {

/// The point the magnet (磁吸) makes of a point set at height `pointerY`
/// (panel twips) over `bar`: the bar's stamp and whichever of its open,
/// high, low and close stands nearest the pointer on `scale`, when that is
/// within `tolerance` twips (8 device pixels); nothing when none is, the bar
/// has no stamp or the scale cannot place prices.
std::optional<DrawingPoint> magnetPoint(const TrendRow& bar, double pointerY, const PanelScaleRow& scale,
                                        double tolerance);

}  // namespace zorvik
