/*
 * Draws the MACD panel. Each row's secondary trend minus main trend feeds a range that labels six
 * grid levels and scales bars. The bars grow from the zero line, in the rising colour for
 * non-negative differences and the falling colour otherwise. All drawing goes through a
 * FiniteSurface, so a degenerate scale drops calls instead of painting non-finite values.
 */
#include <functional>
#include <vector>

#include "chart/chart_palette.h"
#include "chart/empty_panel.h"
#include "chart/finite_surface.h"
#include "chart/indicator_drawers.h"
#include "chart/indicator_panel.h"
#include "chart/panel_canvas.h"
#include "format/number_text.h"

namespace zorvik {

PanelDrawResult DRAW_MACD(Surface& target, const TrendTable& table, const PanelSettings& settings,
                          const ChartLayout& layout) {
    FiniteSurface surface(target);

    // Secondary minus main trend per row. The scale's top never lies below -99
    // and its bottom never above 99.
    std::vector<double> difference;
    difference.reserve(table.rows.size());
    double top = -99;
    double bottom = 99;
    for (const TrendRow& row : table.rows) {
        // A missing trend counts as 0 in the difference.
        const double d = row.secondaryTrend.value_or(0) - row.mainTrend.value_or(0);
        difference.push_back(d);
        if (d > top) top = d;
        if (d < bottom) bottom = d;
    }

    // Without bars the scale is only the start values: no labels, no bars, no scale.
    const bool bars = holdsBars(table);
    const PanelFrame frame = beginPanel(surface, layout);
    const bool hasPlot = frame.plotHeight > 0;
    drawIndicatorFrame(surface, frame);
    if (hasPlot) {
        std::function<double(int)> label;
        // Each label lies a fifth of the range above the last: with bottom -10 and top 40, the
        // labels read -10, 0, 10, 20, 30 and 40.
        if (bars) label = [&](int k) { return roundHalfEven(bottom + k * (top - bottom) / 5, 2); };
        drawIndicatorGrid(surface, frame, layout, 6, label);
    }

    const double yScale = valueScale(frame.plotHeight, top, bottom);
    const double step = barStep(frame.plotWidth, settings.barsShown);
    const double barWidth = step - indicatorBarGap;
    // A step no wider than the 30-twip gap leaves bars with no width, so none are drawn.
    if (bars && hasPlot && barWidth > 0) {
        // y0 is the zero line, so a negative difference's bar hangs below it.
        const double y0 = (0 - bottom) * yScale;
        for (std::size_t r = 0; r < difference.size(); ++r) {
            const double x = indicatorBarLeft(r, step);
            const double y1 = (difference[r] - bottom) * yScale;
            surface.rect({x, y0}, {x + barWidth, y1},
                         difference[r] >= 0 ? palette::rising : palette::falling);
        }
    }
    // Without bars, panelDrawResult stores no range and a plot height of 0.
    return panelDrawResult(bars, top, bottom, frame, layout);
}

}  // namespace zorvik
