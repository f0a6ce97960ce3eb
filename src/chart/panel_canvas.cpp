/*
 * Holds the first steps and scale arithmetic of the panel drawers. beginPanel clears the surface
 * and sets the coordinate system in which the other helpers' results are measured.
 */
#include "chart/panel_canvas.h"

#include <cmath>

#include "chart/chart_palette.h"
#include "format/number_text.h"

namespace zorvik {

PanelFrame beginPanel(Surface& surface, const ChartLayout& layout) {
    PanelFrame frame = panelFrame(surface.innerWidthTwips(), surface.innerHeightTwips(), layout);
    surface.clear(palette::background);
    // The left edge at -leftMargin and the bottom at -bottomMargin put the plot's lower-left
    // corner at the origin, with y growing upwards.
    surface.setUserScale(-layout.leftMargin, frame.height - layout.bottomMargin,
                         frame.width - layout.leftMargin, -layout.bottomMargin);
    return frame;
}

double barStep(double plotWidth, int barsShown) {
    // With plotWidth 6000 and 10 bars shown, the 12 slots give a step of 500.
    double slots = static_cast<double>(barsShown) + 2;
    return slots > 0 ? plotWidth / slots : 0.0;
}

double valueScale(double plotHeight, double top, double bottom) {
    double range = top - bottom;
    if (range == 0) return 0;
    double scale = plotHeight / range;
    return std::isfinite(scale) ? scale : 0.0;
}

void printNumber(Surface& surface, Point topLeft, double value, Rgb color) {
    if (!std::isfinite(value)) return;
    surface.text(topLeft, surfaceNumber(value), color, palette::textPoints, false);
}

}  // namespace zorvik
