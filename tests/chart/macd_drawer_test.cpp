/*
 * Checks the MACD drawer, which draws one bar per row for the difference between a row's secondary
 * and main trend, scaled between the smallest and largest difference and recorded in results.scale
 * for panel 1. Each test builds a table with differenceTable, draws it through drawMacd onto a
 * RecordingSurface and inspects the recorded calls: rectangles for bars, texts for the six grid
 * labels at x = -800 and again at the readout column, and the frame calls in order. The
 * parameterised suites cover label rounding and the ±99 bounds of the scale.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "any_drawer.h"
#include "chart/indicator_drawers.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

/// A table whose row r has the trend difference differences[r] (main trend 10)
/// over a flat bar at 10.
TrendTable differenceTable(const std::vector<double>& differences) {
    // Every bar is flat at 10, so the only thing that varies is the drawn value, secondaryTrend
    // minus mainTrend, which is d.
    TrendTable table;
    for (double d : differences) {
        TrendRow row = candleRow(10, 10, 10, 10);
        row.mainTrend = 10;
        row.secondaryTrend = 10 + d;
        table.rows.push_back(row);
    }
    return table;
}

// Panel 1 is the default, so the scale lands in results.scale[1]; the surface is returned by value
// with its recorded calls.
RecordingSurface drawMacd(const TrendTable& table, ChartResults& results, int panelIndex = 1) {
    RecordingSurface surface(panelWidth, panelHeight);
    drawWith(Drawer::Macd, surface, table, panelSettings(panelIndex), results);
    return surface;
}

TEST(MacdDrawer, NegativeDifferencesHangFromTheZeroLevelAboveThePlot) {
    ChartResults results;
    const TrendTable table = differenceTable({-1, -2, -3, -4, -5, -3});
    RecordingSurface surface = drawMacd(table, results);

    // Top is the largest difference (-1) and bottom the smallest (-5); the third entry holds the
    // plot height.
    ASSERT_TRUE(results.scale[1][0] && results.scale[1][1]);
    EXPECT_DOUBLE_EQ(*results.scale[1][0], -1);
    EXPECT_DOUBLE_EQ(*results.scale[1][1], -5);
    EXPECT_EQ(results.scale[1][2], plotHeight);

    const std::vector<DrawCall> bars = surface.callsOf(DrawKind::Rect);
    ASSERT_EQ(bars.size(), table.rows.size());
    // The scale spans top minus bottom = 4 units over plotHeight, so a value v sits at (v + 5) *
    // yScale; zero is 5 * yScale = 1.25 * plotHeight, above the plot's top edge.
    const double yScale = plotHeight / 4;
    for (std::size_t r = 0; r < bars.size(); ++r) {
        const double d = *table.rows[r].secondaryTrend - 10;
        EXPECT_EQ(bars[r].color, green);
        EXPECT_DOUBLE_EQ(bars[r].points[0].y, 5 * yScale) << "zero level, above the plot area";
        EXPECT_GT(bars[r].points[0].y, plotHeight);
        EXPECT_DOUBLE_EQ(bars[r].points[1].y, (d + 5) * yScale);
    }

    // Six levels evenly spaced from bottom to top, (-1 - -5) / 5 = 0.8 apart, each followed by a
    // space.
    const std::vector<std::string> labels{"-5 ", "-4.2 ", "-3.4 ", "-2.6 ", "-1.8 ", "-1 "};
    EXPECT_EQ(stringsOf(textsAtX(surface, -800)), labels);
    EXPECT_EQ(stringsOf(textsAtX(surface, plotWidth)), labels) << "repeated at the readout column";
}

struct MacdLabelCase {
    const char* name;
    std::vector<double> differences;
    std::vector<std::string> labels;
};

void PrintTo(const MacdLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class MacdLabels : public testing::TestWithParam<MacdLabelCase> {};

// FromZero spans 0..0.15625 in steps of 0.03125, so the fifth level is exactly 0.125 and prints
// 0.12 because the tie goes to the even digit, while 0.15625 prints 0.16; non-negative labels
// carry a leading space where negatives carry the minus sign.
TEST_P(MacdLabels, RoundToTwoDecimalsHalfToEven) {
    ChartResults results;
    RecordingSurface surface = drawMacd(differenceTable(GetParam().differences), results);
    EXPECT_EQ(stringsOf(textsAtX(surface, -800)), GetParam().labels);
    EXPECT_EQ(stringsOf(textsAtX(surface, plotWidth)), GetParam().labels);
}

// Levels 1/32 apart: a tie at the second decimal (0.125) and values with a
// third decimal on both sides of zero.
INSTANTIATE_TEST_SUITE_P(
    Levels, MacdLabels,
    testing::Values(
        MacdLabelCase{"FromZero", {0, 0.15625}, {" 0 ", " 0.03 ", " 0.06 ", " 0.09 ", " 0.12 ", " 0.16 "}},
        MacdLabelCase{
            "AroundZero", {-0.15625, 0.15625}, {"-0.16 ", "-0.09 ", "-0.03 ", " 0.03 ", " 0.09 ", " 0.16 "}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MacdScaleCase {
    const char* name;
    std::vector<double> differences;
    double top;
    double bottom;
};

void PrintTo(const MacdScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class MacdScale : public testing::TestWithParam<MacdScaleCase> {};

// The bottom is never above 99 and the top never below -99: {120, 150, 130} gives top 150 but
// bottom 99, and {-150, -120} gives top -99 and bottom -150.
TEST_P(MacdScale, RunsFromTheSmallestToTheLargestDifferenceWithinNinetyNine) {
    ChartResults results;
    drawMacd(differenceTable(GetParam().differences), results);
    // value_or(-1e9) turns a missing scale into a failed comparison instead of dereferencing an
    // empty optional.
    EXPECT_DOUBLE_EQ(results.scale[1][0].value_or(-1e9), GetParam().top);
    EXPECT_DOUBLE_EQ(results.scale[1][1].value_or(-1e9), GetParam().bottom);
}

INSTANTIATE_TEST_SUITE_P(Ranges, MacdScale,
                         testing::Values(MacdScaleCase{"AllAboveNinetyNine", {120, 150, 130}, 150, 99},
                                         MacdScaleCase{"AllBelowMinusNinetyNine", {-150, -120}, -99, -150},
                                         MacdScaleCase{"BothSigns", {-2, 3}, 3, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MacdDrawer, ZeroDifferencesAndEmptyRowsAreRedBarsOfNoHeight) {
    ChartResults results;
    TrendTable table = differenceTable({0, 2, -2});
    // A default TrendRow has no trends at all; it still gets a bar, red and of no height, at the
    // zero level.
    table.rows.push_back(TrendRow{});
    RecordingSurface surface = drawMacd(table, results);

    const std::vector<DrawCall> bars = surface.callsOf(DrawKind::Rect);
    ASSERT_EQ(bars.size(), 4u);
    // Zero and positive differences are red, negative green, and the empty row red.
    const std::vector<Rgb> colours{red, red, green, red};
    // Range 2 - (-2) = 4 over plotHeight puts zero at (0 + 2) * plotHeight / 4, the middle of the
    // plot.
    const double zero = 2 * plotHeight / 4;
    for (std::size_t r = 0; r < bars.size(); ++r) EXPECT_EQ(bars[r].color, colours[r]) << "row " << r;
    EXPECT_DOUBLE_EQ(bars[0].points[1].y, zero);
    EXPECT_DOUBLE_EQ(bars[3].points[0].y, zero);
    EXPECT_DOUBLE_EQ(bars[3].points[1].y, zero);
}

TEST(MacdDrawer, EqualTopAndBottomGiveFlatBarsOnTheAxis) {
    ChartResults results;
    RecordingSurface surface = drawMacd(differenceTable({2, 2, 2}), results);

    // With top equal to bottom the range is zero; bars collapse onto y 0, every label reads 2, and
    // allFinite checks that no recorded coordinate is infinite or NaN.
    for (const DrawCall& bar : surface.callsOf(DrawKind::Rect)) {
        EXPECT_EQ(bar.points[0].y, 0);
        EXPECT_EQ(bar.points[1].y, 0);
    }
    EXPECT_EQ(stringsOf(textsAtX(surface, -800)), std::vector<std::string>(6, " 2 "));
    EXPECT_TRUE(surface.allFinite());
}

TEST(MacdDrawer, BarsShareTheCandlesLeftEdgesAndAreTenNarrower) {
    const TrendTable table = wavyTable();
    ChartResults results;
    RecordingSurface candles(panelWidth, panelHeight);
    // Candles go to panel 0 and MACD to panel 1 from the same table and results, so their bar
    // positions can be compared row by row.
    drawWith(Drawer::Kline, candles, table, panelSettings(0), results);
    RecordingSurface macd = drawMacd(table, results);

    const std::vector<DrawCall> bodies = candles.callsOf(DrawKind::Rect);
    const std::vector<DrawCall> bars = macd.callsOf(DrawKind::Rect);
    ASSERT_EQ(bodies.size(), table.rows.size());
    ASSERT_EQ(bars.size(), table.rows.size());
    for (std::size_t r = 0; r < bars.size(); ++r) {
        EXPECT_EQ(bars[r].points[0].x, bodies[r].points[0].x) << "row " << r;
        // With a bar step of 100 here, a MACD bar is step - 30 wide and a candle body step - 20,
        // both starting at the same x.
        EXPECT_DOUBLE_EQ(bars[r].points[1].x - bars[r].points[0].x, 100 - 30);
        EXPECT_DOUBLE_EQ(bodies[r].points[1].x - bodies[r].points[0].x, 100 - 20);
    }
}

TEST(MacdDrawer, FrameHasARedBottomAxisWithinThePlotWidth) {
    ChartResults results;
    RecordingSurface surface = drawMacd(differenceTable({1, -1}), results);

    const std::vector<DrawCall>& calls = surface.calls();
    ASSERT_GE(calls.size(), 6u);
    // Frame order: clear in the background colour, set the coordinate scale, the red bottom axis
    // at y 0, the brown top line at plotHeight, a width change to 2, then the vertical line at
    // plotWidth; index 6 is not checked.
    EXPECT_EQ(calls[0].kind, DrawKind::Clear);
    EXPECT_EQ(calls[0].color, background);
    EXPECT_EQ(calls[1].scale, (std::array<double, 4>{-800, 2080, 15700, -300}));
    EXPECT_EQ(calls[2].points, (std::vector<Point>{{0, 0}, {plotWidth, 0}}));
    EXPECT_EQ(calls[2].color, red);
    EXPECT_EQ(calls[3].points, (std::vector<Point>{{0, plotHeight}, {plotWidth, plotHeight}}));
    EXPECT_EQ(calls[3].color, brown);
    EXPECT_EQ(calls[4].width, 2);
    EXPECT_EQ(calls[5].points, (std::vector<Point>{{plotWidth, 0}, {plotWidth, plotHeight}}));
    // Grid ticks are in the label colour, unlike the price panel's.
    EXPECT_EQ(calls[7].points, (std::vector<Point>{{0, 0}, {-50, 0}}));
    EXPECT_EQ(calls[7].color, grey);
}

TEST(MacdDrawer, BarsOfNoWidthAreSkipped) {
    // With a step of 30, a bar's width of step - 30 is zero, so no rectangle may be emitted.
    RecordingSurface surface(800 + 1100 + 146 * 30, panelHeight);  // bar step exactly 30
    // DRAW_MACD is called directly with a default ChartLayout instead of through drawWith.
    DRAW_MACD(surface, differenceTable({1, -1}), panelSettings(1), ChartLayout{});

    EXPECT_TRUE(surface.callsOf(DrawKind::Rect).empty());
    EXPECT_EQ(textsAtX(surface, -800).size(), 6u) << "the grid is still drawn";
}

}  // namespace
}  // namespace zorvik
