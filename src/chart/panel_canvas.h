#pragma once

#include "chart/chart_layout.h"
#include "chart/surface.h"

namespace zorvik {

/// Reads the panel's inner size, clears it to the panel background and sets
/// the panel coordinate system (origin at the plot area's lower-left corner,
/// y upwards, twips). Returns the frame of this draw.
PanelFrame beginPanel(Surface& surface, const ChartLayout& layout);

/// Horizontal distance between neighbouring bars, in twips: plotWidth / (barsShown + 2);
/// 0 when barsShown + 2 is not positive.
double barStep(double plotWidth, int barsShown);

/// scale / (top - bottom) in drawing units per value unit; 0 when the range is
/// empty or the quotient is not finite.
double valueScale(double plotHeight, double top, double bottom);

/// A number label in the panel's text size: `value` as the surface prints a
/// number. Nothing is printed for a non-finite value.
void printNumber(Surface& surface, Point topLeft, double value, Rgb color);

}  // namespace zorvik
