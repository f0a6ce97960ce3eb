/*
 * Checks that storePanelResult writes one panel's draw result into the shared ChartResults and
 * changes nothing else. Each test fills the same earlier results, stores a result, then compares
 * with a copy of those results edited by hand to hold only the expected changes, so any stray
 * write shows up as an inequality.
 */
#include "chart/store_panel_result.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "chart/trend_results.h"

namespace zorvik {
namespace {

// Results of an earlier view in every panel, with a value in each readout box.
ChartResults earlierResults() {
    ChartResults results;
    results.panelTrend.emplace();
    results.evaluation.emplace();
    // Every field that a store could touch is given a value that no panel result here carries, so
    // a field that was not written stays visibly different from one that was.
    for (std::size_t p = 0; p < 3; ++p) {
        results.scale[p] = {1.0, 2.0, 3.0};
        results.overlays[p].box.visible = true;
        results.overlays[p].box.text = "7";
        (*results.panelTrend)[p] = {1.0, 1.0, 2.0, 1.0, 3.0, 1.0, "周线"};
    }
    for (EvaluationRow& row : *results.evaluation) row = {1.0, 1.0, "周线 主趋势"};
    return results;
}

PriceDrawResult pricePanel() {
    PriceDrawResult found;
    found.scale = {12.0001, 9.9999, 2000.0};
    found.holdsBars = true;
    found.box = {14600, 800};
    found.trend = {10.4, -1.0, 10.1, 1.0, 9.0, 0.0, "日线"};
    return found;
}

TEST(StorePanelResult, PricePanelWritesItsScaleBoxAndTrendRowsOnly) {
    ChartResults results = earlierResults();
    storePanelResult(results, 1, pricePanel());

    ChartResults expected = earlierResults();
    expected.scale[1] = pricePanel().scale;
    expected.overlays[1].box.left = 14600;
    expected.overlays[1].box.width = 800;
    // Storing resets the readout box to the result's left and width and hides it, but its earlier
    // text "7" is kept.
    expected.overlays[1].box.visible = false;
    (*expected.panelTrend)[1] = pricePanel().trend;
    const std::array<EvaluationRow, 3> rows = evaluationRowsOf(pricePanel().trend);
    // Panel 1's trend lands in evaluation rows 3, 4 and 5, in the order evaluationRowsOf returns
    // them; the other evaluation rows keep their earlier values.
    for (std::size_t k = 0; k < 3; ++k) (*expected.evaluation)[3 + k] = rows[k];
    EXPECT_EQ(results, expected);
}

TEST(StorePanelResult, IndicatorPanelLeavesTheTrendTables) {
    ChartResults results = earlierResults();
    // An indicator result has a scale with an empty middle entry, a flag and a box, but no trend,
    // so panelTrend and evaluation must stay as before.
    const PanelDrawResult volume{{5000.0, std::nullopt, 2000.0}, true, {14600, 800}};
    storePanelResult(results, 2, volume);

    ChartResults expected = earlierResults();
    expected.scale[2] = volume.scale;
    expected.overlays[2].box.left = 14600;
    expected.overlays[2].box.width = 800;
    expected.overlays[2].box.visible = false;
    EXPECT_EQ(results, expected);
}

TEST(StorePanelResult, AnIndexOutsideTheThreePanelsStoresNothing) {
    for (int panel : {-1, 3, 7}) {
        ChartResults results = earlierResults();
        storePanelResult(results, panel, pricePanel());
        // The cast sends the price result through the indicator overload, so both overloads are
        // checked to ignore indexes -1, 3 and 7.
        storePanelResult(results, panel, static_cast<const PanelDrawResult&>(pricePanel()));
        EXPECT_EQ(results, earlierResults()) << "panel " << panel;
    }
}

}  // namespace
}  // namespace zorvik
