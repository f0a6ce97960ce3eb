/*
 * Holds the drawing steps shared by the indicator panels: their frame, a labelled value grid and
 * the bars' left edges, all in the panel coordinates that beginPanel sets.
 */
#include "chart/indicator_panel.h"

#include "chart/chart_palette.h"
#include "chart/panel_canvas.h"

namespace zorvik {

void drawIndicatorFrame(Surface& surface, const PanelFrame& frame) {
    const double w = frame.plotWidth;
    const double h = frame.plotHeight;
    surface.line({0, 0}, {w, 0}, palette::rising, 1, LineStyle::Solid);
    surface.line({0, h}, {w, h}, palette::frame, 1, LineStyle::Solid);
    surface.line({0, 0}, {0, h}, palette::frame, 2, LineStyle::Solid);
    surface.line({w, 0}, {w, h}, palette::frame, 2, LineStyle::Solid);
}

void drawIndicatorGrid(Surface& surface, const PanelFrame& frame, const ChartLayout& layout, int levels,
                       const std::function<double(int)>& labelValue) {
    const int steps = levels - 1;
    // Fewer than two levels leave no spacing to divide the height by, so no grid is drawn.
    if (steps <= 0) return;
    for (int k = 0; k <= steps; ++k) {
        // With 6 levels and plotHeight 1000, the levels stand at y = 0, 200, 400, 600, 800 and
        // 1000.
        const double y = k * frame.plotHeight / steps;
        const LineStyle style = k == 0 ? LineStyle::Solid : LineStyle::Dotted;
        surface.line({0, y}, {frame.plotWidth, y}, palette::frame, 1, style);
        surface.line({0, y}, {-50, y}, palette::foreground, 1, style);
        if (!labelValue) continue;
        const double label = labelValue(k);
        printNumber(surface, {static_cast<double>(-layout.leftMargin), y + 80}, label, palette::foreground);
        printNumber(surface, {frame.plotWidth, y + 80}, label, palette::foreground);
    }
}

double indicatorBarLeft(std::size_t row, double step) {
    // Row 0 starts half a step in: with step 100, rows 0 and 1 start at 50 and 150.
    return static_cast<double>(row) * step + step / 2;
}

}  // namespace zorvik
