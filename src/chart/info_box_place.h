#pragma once

#include "chart/chart_layout.h"
#include "chart/surface.h"

namespace zorvik {

/// The corner of the plot area an info box stands in.
enum class InfoBoxCorner { TopLeft, TopRight };

/// Top-left, unless the pointer is in the left third of the plot area
/// (pointerX < plotWidth / 3, panel coordinates in twips): then top-right, so
/// that the box never hides the bar being read.
InfoBoxCorner infoBoxCorner(double pointerX, double plotWidth);

/// The top-left point of a box boxWidth twips wide in `corner` of the plot
/// area of `frame`, in panel coordinates (twips, y upwards).
Point infoBoxTopLeft(InfoBoxCorner corner, const PanelFrame& frame, double boxWidth);

}  // namespace zorvik
