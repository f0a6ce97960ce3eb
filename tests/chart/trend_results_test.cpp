/*
 * Tests panelTrendOf, which sums up a trend table as the newest row's main trend, secondary trend
 * and MA60, each with a direction taken against the row before. It also tests evaluationRowsOf,
 * which turns that summary into three labelled evaluation rows. A parameter table covers empty
 * tables, one-row tables and empty cells. One more test checks that the price panel drawer reports
 * the same summary while it draws.
 */
#include "chart/trend_results.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "chart/kline_drawer.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

// Every row gets the same candle and only the three trend cells vary, so only those cells can
// change the summary.
TrendRow trends(std::optional<double> main, std::optional<double> secondary, std::optional<double> ma60) {
    TrendRow row = candleRow(10, 11, 9, 10);
    row.mainTrend = main;
    row.secondaryTrend = secondary;
    row.ma60 = ma60;
    return row;
}

struct PanelTrendCase {
    const char* name;
    TrendTable table;
    PanelTrendRow trend;
};

void PrintTo(const PanelTrendCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelTrendOf : public testing::TestWithParam<PanelTrendCase> {};

TEST_P(PanelTrendOf, TakesTheNewestRowAndItsDirectionsAgainstTheRowBefore) {
    EXPECT_EQ(panelTrendOf(GetParam().table, "日线"), GetParam().trend);
}

// In the last case, main has no value on the row before, so its direction is 0. Secondary rises
// from 2 to 3, giving +1, and MA60 falls from 1 to 0.5, giving -1. An empty cell on either of the
// two rows gives 0.
INSTANTIATE_TEST_SUITE_P(
    Tables, PanelTrendOf,
    testing::Values(
        PanelTrendCase{
            "NoRows", TrendTable{}, {std::nullopt, 0.0, std::nullopt, 0.0, std::nullopt, 0.0, "日线"}},
        PanelTrendCase{
            "OneRowHasNoDirection", TrendTable{{trends(10.5, 10, 9)}}, {10.5, 0.0, 10, 0.0, 9, 0.0, "日线"}},
        PanelTrendCase{"OnlyTheLastTwoRowsCount",
                       TrendTable{{trends(20, 1, 9), trends(10.5, 10, 9), trends(10.4, 10.123456789, 9)}},
                       {10.4, -1.0, 10.123456789, 1.0, 9, 0.0, "日线"}},
        PanelTrendCase{"EmptyNewestCellsHaveNoDirection",
                       TrendTable{{trends(10, -1, 0), trends(std::nullopt, std::nullopt, std::nullopt)}},
                       {std::nullopt, 0.0, std::nullopt, 0.0, std::nullopt, 0.0, "日线"}},
        PanelTrendCase{"EmptyCellsBeforeHaveNoDirection",
                       TrendTable{{trends(std::nullopt, std::nullopt, std::nullopt), trends(10, -1, 0)}},
                       {10, 0.0, -1, 0.0, 0, 0.0, "日线"}},
        PanelTrendCase{"OneEmptyCellBeforeLeavesTheOthers",
                       TrendTable{{trends(std::nullopt, 2, 1), trends(10, 3, 0.5)}},
                       {10, 0.0, 3, 1.0, 0.5, -1.0, "日线"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The price panel's drawer and a computation without a surface agree.
TEST(PanelTrendOf, IsWhatThePricePanelDrawerFinds) {
    const TrendTable table = wavyTable();
    RecordingSurface surface(panelWidth, panelHeight);
    const PriceDrawResult found =
        DRAW_KXT(surface, table, panelSettings(1, 144, "60分钟"), ChartLayout{}, {});
    EXPECT_EQ(found.trend, panelTrendOf(table, "60分钟"));
}

TEST(EvaluationRowsOf, CopyValuesAndDirectionsUnderThePeriodLabel) {
    PanelTrendRow trend{10.4, -1.0, 10.123456789, 1.0, std::nullopt, 0.0, "30分钟"};
    EXPECT_EQ(evaluationRowsOf(trend), (std::array<EvaluationRow, 3>{{{10.4, -1.0, "30分钟 主趋势"},
                                                                      {10.123456789, 1.0, "30分钟 次趋势"},
                                                                      {std::nullopt, 0.0, "30分钟 MA60"}}}));

    // Without a period label, each label is only the suffix, still led by its space.
    trend.periodLabel.reset();
    const std::array<EvaluationRow, 3> unlabelled = evaluationRowsOf(trend);
    EXPECT_EQ(unlabelled[0].label, " 主趋势");
    EXPECT_EQ(unlabelled[2].label, " MA60");
}

}  // namespace
}  // namespace zorvik
