#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/surface.h"
#include "drawings/drawing.h"
#include "drawings/plot_mapping.h"

namespace zorvik {

/// Draws `drawings` in order on a surface set to the panel's coordinates
/// (after its drawer), through `mapping`; the drawing whose id is
/// `selected` gets a handle on each point inside the plot. An indicator
/// panel (`verticalsOnly`) shows only the 垂直线, which mark a moment across
/// all panels.
void drawDrawings(Surface& surface, const std::vector<Drawing>& drawings, const PlotMapping& mapping,
                  std::optional<std::int64_t> selected, bool verticalsOnly);

}  // namespace zorvik
