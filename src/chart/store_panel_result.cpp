/*
 * Copies what a panel's draw found into the shared ChartResults, for panels 0..2 only. Both
 * overloads first store the scale row and clear the readout text of a panel without bars, then
 * reset the readout box. The price overload also writes the PanelTrend row and three
 * EvaluationTable rows, each only when that optional already exists.
 */
#include "chart/store_panel_result.h"

#include <array>
#include <cstddef>

#include "chart/crosshair.h"
#include "chart/trend_results.h"

namespace zorvik {

namespace {

bool validPanel(int panel) {
    return panel >= 0 && panel < 3;
}

void storeScale(ChartResults& results, std::size_t panel, const PanelDrawResult& found) {
    results.scale[panel] = found.scale;
    if (!found.holdsBars) results.overlays[panel].box.text.clear();
}

}  // namespace

void storePanelResult(ChartResults& results, int panel, const PanelDrawResult& found) {
    if (!validPanel(panel)) return;
    const auto p = static_cast<std::size_t>(panel);
    storeScale(results, p, found);
    resetReadoutBox(results.overlays[p], found.box);
}

void storePanelResult(ChartResults& results, int panel, const PriceDrawResult& found) {
    if (!validPanel(panel)) return;
    const auto p = static_cast<std::size_t>(panel);
    storeScale(results, p, found);
    if (results.panelTrend) {
        PanelTrendRow& row = (*results.panelTrend)[p];
        row.mainTrend = found.trend.mainTrend;
        row.mainDirection = found.trend.mainDirection;
        row.secondaryTrend = found.trend.secondaryTrend;
        row.secondaryDirection = found.trend.secondaryDirection;
        row.ma60 = found.trend.ma60;
        row.ma60Direction = found.trend.ma60Direction;
    }
    resetReadoutBox(results.overlays[p], found.box);
    // Written after the box reset, in redraw order; a missing label is stored as an empty string.
    if (results.panelTrend) (*results.panelTrend)[p].periodLabel = found.trend.periodLabel.value_or("");
    if (results.evaluation) {
        const std::array<EvaluationRow, 3> rows = evaluationRowsOf(found.trend);
        // Panel p owns three consecutive rows: panel 1 writes rows 3, 4 and 5.
        for (std::size_t k = 0; k < rows.size(); ++k) (*results.evaluation)[3 * p + k] = rows[k];
    }
}

}  // namespace zorvik
