#include <cmath>
#include <functional>

#include "chart/chart_palette.h"
#include "chart/empty_panel.h"
#include "chart/finite_surface.h"
#include "chart/indicator_drawers.h"
#include "chart/indicator_panel.h"
#include "chart/panel_canvas.h"
#include "format/number_text.h"

namespace zorvik {

PanelDrawResult DRAW_VOL(Surface& target, const TrendTable& table, const PanelSettings& settings,
                         const ChartLayout& layout) {
    FiniteSurface surface(target);

    // The scale runs from 0 to the largest volume.
    double top = 0;
    for (const TrendRow& row : table.rows) {
        const double volume = row.volume.value_or(0);
        if (volume > top) top = volume;
    }

    // Without bars there is no volume to label, draw or read.
    const bool bars = holdsBars(table);
    const PanelFrame frame = beginPanel(surface, layout);
    const bool hasPlot = frame.plotHeight > 0;
    drawIndicatorFrame(surface, frame);
    if (hasPlot) {
        // Labels in units of 10 000.
        std::function<double(int)> label;
        if (bars) label = [&](int k) { return roundHalfEven(k * top / 3 / 10000, 0); };
        drawIndicatorGrid(surface, frame, layout, 4, label);
        // The unit of the labels, said once: after the top label of the readout column.
        if (bars) {
            const double topLabel = label(3);
            const double after = std::isfinite(topLabel) ? surface.textWidthTwips(surfaceNumber(topLabel),
                                                                                  palette::textPoints, false)
                                                         : 0.0;
            surface.text({frame.plotWidth + after, frame.plotHeight + 80}, "万", palette::foreground,
                         palette::textPoints, false);
        }
    }

    const double yScale = valueScale(frame.plotHeight, top, 0);
    const double step = barStep(frame.plotWidth, settings.barsShown);
    const double barWidth = step - indicatorBarGap;
    if (bars && hasPlot && barWidth > 0) {
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TrendRow& row = table.rows[r];
            const double x = indicatorBarLeft(r, step);
            const double yv = yScale * row.volume.value_or(0);
            const bool rising = row.open.value_or(0) <= row.close.value_or(0);
            surface.rect({x, 0}, {x + barWidth, yv}, rising ? palette::rising : palette::falling);
        }
    }
    // The bottom of the scale, 0, is stored as an empty value.
    PanelDrawResult result = panelDrawResult(bars, top, std::nullopt, frame, layout);
    // Volumes are whole shares or lots: the readout shows no decimals.
    result.box.decimals = 0;
    return result;
}

}  // namespace zorvik
