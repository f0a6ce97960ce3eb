/*
 * Derives a panel's frame from its inner size and the margins. It widens the left margin to the
 * width of the widest price label, as the Surface measures it at the panels' text size.
 */
#include "chart/chart_layout.h"

#include <cmath>
#include <limits>

#include "chart/chart_palette.h"
#include "chart/surface.h"
#include "format/number_text.h"

namespace zorvik {

namespace {

double positiveSize(double size) {
    // -5000 becomes 5000; NaN and infinities become 0.
    double magnitude = std::fabs(size);
    return std::isfinite(magnitude) ? magnitude : 0.0;
}

}  // namespace

PanelFrame panelFrame(double innerWidth, double innerHeight, const ChartLayout& layout) {
    PanelFrame frame;
    frame.width = positiveSize(innerWidth);
    frame.height = positiveSize(innerHeight);
    // Comes out zero or negative when the margins are wider than the panel.
    frame.plotWidth = frame.width - layout.leftMargin - layout.rightMargin;
    frame.plotHeight = frame.height - layout.bottomMargin - layout.topMargin;
    return frame;
}

ChartLayout fitLabelMargin(ChartLayout layout, const Surface& measure) {
    constexpr double tickLength = 50;
    // A label is printed with a blank before and after it: the trailing
    // blank keeps it off the tick.
    const double needed = std::ceil(
        measure.textWidthTwips(surfaceNumber(widestPriceLabel), palette::textPoints, false) + tickLength);
    // The margin grows only when the measured width is finite, wider than the current margin and
    // within std::int16_t; otherwise it stays as given.
    if (std::isfinite(needed) && needed > layout.leftMargin &&
        needed <= std::numeric_limits<std::int16_t>::max())
        layout.leftMargin = static_cast<std::int16_t>(needed);
    return layout;
}

}  // namespace zorvik
