/*
 * Checks what the kline drawer writes into the readout column at x = plotWidth and into
 * ChartResults. The column has eight rows, an eighth of the plot height apart from the top: main
 * trend, secondary trend, close, MA60, the close's percentage against each of the two trends, the
 * run count and the period label, each in its own colour. When results hold both a panelTrend and
 * an evaluation table, the drawer records the newest row's trends and their directions for the
 * panel. The last test checks how a redraw resets the panel's readout box overlay.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "any_drawer.h"
#include "chart/chart_palette.h"
#include "chart/kline_drawer.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

/// The readout column's texts by row (0 at the top); rows without a text are absent.
std::map<int, DrawCall> readoutRows(const RecordingSurface& surface) {
    // A text at height y is in row 8 - y * 8 / plotHeight, so row 0 is at y = plotHeight and row 7
    // at plotHeight / 8; the check below requires y to lie exactly on a row line, and emplace
    // keeps the first text if two land on one row.
    std::map<int, DrawCall> rows;
    for (const DrawCall& call : textsAtX(surface, plotWidth)) {
        const int row = static_cast<int>(8 - call.points[0].y * 8 / plotHeight);
        EXPECT_EQ(call.points[0].y, plotHeight * (8 - row) / 8);
        rows.emplace(row, call);
    }
    return rows;
}

ChartResults resultsWithTables() {
    // The drawer records trends only when both tables are present; a default ChartResults has
    // neither.
    ChartResults results;
    results.panelTrend.emplace();
    results.evaluation.emplace();
    return results;
}

TrendRow trendRow(std::optional<double> main, std::optional<double> secondary, std::optional<double> ma60,
                  std::optional<double> close, int runCount = 0) {
    // close is set after candleRow, so the readout's close and percentages follow the argument,
    // not the candle's 10.
    TrendRow row = candleRow(10, 11, 9, 10);
    row.mainTrend = main;
    row.secondaryTrend = secondary;
    row.ma60 = ma60;
    row.close = close;
    row.runCount = runCount;
    return row;
}

struct ReadoutCase {
    const char* name;
    TrendRow before;
    TrendRow newest;
    std::map<int, std::string> texts;
};

void PrintTo(const ReadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadoutColumn : public testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutColumn, PrintsRoundedValuesArrowsAndDistances) {
    const ReadoutCase& param = GetParam();
    RecordingSurface surface(panelWidth, panelHeight);
    // Only two rows are drawn: before supplies the previous values for the arrows and newest the
    // printed ones.
    DRAW_KXT(surface, TrendTable{{param.before, param.newest}}, panelSettings(), ChartLayout{}, {});

    const std::vector<Rgb> colours{yellow, magenta, palette::white, blue, yellow, magenta, yellow, red};
    std::map<int, std::string> texts;
    for (const auto& [row, call] : readoutRows(surface)) {
        texts[row] = call.text;
        EXPECT_EQ(call.color, colours[static_cast<std::size_t>(row)]) << "row " << row;
    }
    // In MixedDirections 10.5 -> 10.4 gives a down arrow, 10 -> 10.12345 an up arrow printed to
    // three decimals and an unchanged MA60 none; (11 - 10.4) / 10.4 = 5.77% prints 5.8% and (11 -
    // 10.12345) / 10.12345 = 8.66% prints 8.7%. Closes print to two decimals between spaces, 9.951
    // -> 9.95, and an empty or zero trend prints 0 and leaves its percentage row empty.
    EXPECT_EQ(texts, param.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReadoutColumn,
    testing::Values(ReadoutCase{"MixedDirections",
                                trendRow(10.5, 10, 9, 10),
                                trendRow(10.4, 10.12345, 9, 11, 12),
                                {{0, "10.4↓"},
                                 {1, "10.123↑"},
                                 {2, " 11 "},
                                 {3, "9"},
                                 {4, "5.8%"},
                                 {5, "8.7%"},
                                 {6, " 12 "},
                                 {7, "日线"}}},
                    ReadoutCase{"CloseTenPercentAboveTrends",
                                trendRow(10, 10, 10, 10),
                                trendRow(10, 10, 10, 11),
                                {{0, "10"},
                                 {1, "10"},
                                 {2, " 11 "},
                                 {3, "10"},
                                 {4, "10.0%"},
                                 {5, "10.0%"},
                                 {6, " 0 "},
                                 {7, "日线"}}},
                    ReadoutCase{"CloseBelowTrendAndRoundedClose",
                                trendRow(10, 10, 10, 10),
                                trendRow(10, 9.951, 10, 9.951),
                                {{0, "10"},
                                 {1, "9.951↓"},
                                 {2, " 9.95 "},
                                 {3, "10"},
                                 {4, "-0.5%"},
                                 {5, "0.0%"},
                                 {6, " 0 "},
                                 {7, "日线"}}},
                    ReadoutCase{"ZeroOrEmptyTrendsLeavePercentagesBlank",
                                trendRow(std::nullopt, std::nullopt, std::nullopt, 10),
                                trendRow(std::nullopt, 0.0, std::nullopt, 10.126),
                                {{0, "0"}, {1, "0"}, {2, " 10.13 "}, {3, "0"}, {6, " 0 "}, {7, "日线"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrendResults, FallingMainTrendIsRecordedForThePanelsRows) {
    // Rows 9 and 0 are filled beforehand so the test can show that drawing panel 1 writes only its
    // own rows.
    ChartResults results = resultsWithTables();
    (*results.evaluation)[9] = {12.5, 0.0, "现价"};
    (*results.evaluation)[0] = {1.0, 1.0, "30分钟 主趋势"};
    RecordingSurface surface(panelWidth, panelHeight);

    drawWith(Drawer::Kline, surface,
             TrendTable{{trendRow(10.5, 10, 9, 10), trendRow(10.4, 10.123456789, 9, 11)}},
             panelSettings(1, 144, "60分钟"), results);

    // Panel 1 writes panelTrend[1] and evaluation rows 3 to 5, three per panel in the order main
    // trend, secondary trend, MA60, each labelled with the period and a suffix.
    const PanelTrendRow& trend = (*results.panelTrend)[1];
    EXPECT_EQ(trend.mainTrend, 10.4);
    // Directions compare the newest row with the one before: 10.5 -> 10.4 is -1, 10 ->
    // 10.123456789 is +1, 9 -> 9 is 0.
    EXPECT_EQ(trend.mainDirection, -1);
    EXPECT_EQ(trend.secondaryTrend, 10.123456789) << "stored unrounded";
    EXPECT_EQ(trend.secondaryDirection, 1);
    EXPECT_EQ(trend.ma60, 9);
    EXPECT_EQ(trend.ma60Direction, 0);
    EXPECT_EQ(trend.periodLabel, "60分钟");

    const EvaluationTable& evaluation = *results.evaluation;
    EXPECT_EQ(evaluation[3].value, 10.4);
    EXPECT_EQ(evaluation[3].direction, -1);
    EXPECT_EQ(evaluation[3].label, "60分钟 主趋势");
    EXPECT_EQ(evaluation[4].value, 10.123456789);
    EXPECT_EQ(evaluation[4].direction, 1);
    EXPECT_EQ(evaluation[4].label, "60分钟 次趋势");
    EXPECT_EQ(evaluation[5].value, 9);
    EXPECT_EQ(evaluation[5].direction, 0);
    EXPECT_EQ(evaluation[5].label, "60分钟 MA60");

    EXPECT_EQ(evaluation[0].label, "30分钟 主趋势") << "other panels' rows stay";
    EXPECT_EQ(evaluation[9].label, "现价");
    EXPECT_EQ(evaluation[9].value, 12.5);
    EXPECT_FALSE((*results.panelTrend)[0].periodLabel);
}

// A direction needs both values: an empty newest cell gives none.
TEST(TrendResults, EmptyNewestCellsAreRecordedEmptyWithoutDirection) {
    ChartResults results = resultsWithTables();
    RecordingSurface surface(panelWidth, panelHeight);

    drawWith(Drawer::Kline, surface,
             TrendTable{{trendRow(10, -1, 0, 10), trendRow(std::nullopt, std::nullopt, std::nullopt, 10)}},
             panelSettings(), results);

    const PanelTrendRow& trend = (*results.panelTrend)[0];
    // before has values but newest has none, so the stored trend is empty and each direction is 0.
    EXPECT_FALSE(trend.mainTrend);
    EXPECT_EQ(trend.mainDirection, 0);
    EXPECT_EQ(trend.secondaryDirection, 0);
    EXPECT_EQ(trend.ma60Direction, 0);
    EXPECT_FALSE((*results.evaluation)[0].value);
    EXPECT_EQ((*results.evaluation)[1].direction, 0);
}

TEST(TrendResults, NothingIsRecordedBeforeTheTablesExist) {
    ChartResults results;
    RecordingSurface surface(panelWidth, panelHeight);

    drawWith(Drawer::Kline, surface, TrendTable{{trendRow(10.5, 10, 9, 10), trendRow(10.4, 10, 9, 11)}},
             panelSettings(), results);

    EXPECT_FALSE(results.panelTrend);
    EXPECT_FALSE(results.evaluation);
    EXPECT_EQ(readoutRows(surface).at(0).text, "10.4↓") << "the readout is printed all the same";
}

TEST(TrendResults, RedrawHidesAndMovesTheReadoutBoxButLeavesTheHairs) {
    ChartResults results;
    // overlays[0] belongs to panel 0, the panel drawn below, and is preset with a visible box and
    // horizontal hair.
    PanelOverlay& overlay = results.overlays[0];
    overlay.box.visible = true;
    overlay.box.top = 1234;
    overlay.box.text = "10.5";
    overlay.horizontal = {true, {0, 900}, {16500, 900}, {192, 192, 192}};
    const PanelOverlay before = overlay;
    RecordingSurface surface(panelWidth, panelHeight);

    drawWith(Drawer::Kline, surface, repeated(145, flatRow(10)), panelSettings(), results);

    // A redraw hides the box and moves it back to the readout column at x = plotWidth with width
    // 800, but keeps its height, top and text; both hair lines are left as they were.
    EXPECT_FALSE(overlay.box.visible);
    EXPECT_EQ(overlay.box.left, plotWidth);
    EXPECT_EQ(overlay.box.width, 800);
    EXPECT_EQ(overlay.box.height, before.box.height);
    EXPECT_EQ(overlay.box.top, before.box.top);
    EXPECT_EQ(overlay.box.text, before.box.text);
    EXPECT_EQ(overlay.horizontal.from, before.horizontal.from);
    EXPECT_TRUE(overlay.horizontal.visible);
    EXPECT_EQ(overlay.vertical.from, before.vertical.from);
}

}  // namespace
}  // namespace zorvik
