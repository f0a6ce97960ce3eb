#pragma once

#include <cstddef>
#include <functional>

#include "chart/chart_layout.h"
#include "chart/surface.h"

namespace zorvik {

/// Gap between neighbouring indicator bars, in twips: a bar is barStep - 30 wide.
inline constexpr double indicatorBarGap = 30;

/// Frame of an indicator panel, within the plot width: the bottom axis in red,
/// the top line and the two sides in the frame colour (panel coordinates).
void drawIndicatorFrame(Surface& surface, const PanelFrame& frame);

/// Value grid of `levels` evenly spaced levels from the bottom axis (k = 0) to
/// the top line (k = levels - 1). Each level gets a line, a tick left of the
/// axis and the number labelValue(k) printed twice: at the panel's left edge
/// and at the start of the readout column, its top 80 twips above the level.
/// Without a labelValue (a panel without bars) the levels carry no labels.
void drawIndicatorGrid(Surface& surface, const PanelFrame& frame, const ChartLayout& layout, int levels,
                       const std::function<double(int)>& labelValue);

/// Left edge of the bar of row `row`, the same as the candle body's of that row.
double indicatorBarLeft(std::size_t row, double step);

}  // namespace zorvik
