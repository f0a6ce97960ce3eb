/*
 * Tests the price panel drawer DRAW_KXT by recording its calls on a RecordingSurface. drawPanel
 * draws one table with a year-only date formatter and, when asked, stores the returned
 * PriceDrawResult into ChartResults through storePanelResult, so a test can check both the drawing
 * and the panel's scale row. Expected calls are built with lineCall and textCall and compared
 * whole, so both the call order and every default field matter. The tests cover the calls up to
 * the first candle, the price range with its 0.0001 margin, grid label rounding, date label
 * spacing and overlap, candle colours, trend segments, run markers and redrawing.
 */
#include "chart/kline_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "chart/recording_surface.h"
#include "chart/store_panel_result.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

// The date tests read the labels back with std::stoi and store each row's index as its year, so a
// label names its row.
std::string yearOnly(const DateTime& date) {
    return std::to_string(date.year);
}

RecordingSurface drawPanel(const TrendTable& table, const PanelSettings& settings = panelSettings(),
                           ChartResults* results = nullptr) {
    // In the order test this surface size gives a plot 14600 wide and 2000 high.
    RecordingSurface surface(panelWidth, panelHeight);
    const PriceDrawResult found = DRAW_KXT(surface, table, settings, ChartLayout{}, yearOnly);
    // Without results, the returned scale is dropped and only the drawing is kept.
    if (results) storePanelResult(*results, settings.panelIndex, found);
    return surface;
}

// Fields not set here keep their defaults, and those must match the recorded call too, since
// DrawCall values are compared whole.
DrawCall lineCall(Point from, Point to, Rgb color, int width, LineStyle style = LineStyle::Solid) {
    DrawCall call;
    call.kind = DrawKind::Line;
    call.points = {from, to};
    call.color = color;
    call.width = width;
    call.style = style;
    return call;
}

DrawCall textCall(Point topLeft, std::string text, Rgb color) {
    DrawCall call;
    call.kind = DrawKind::Text;
    call.points = {topLeft};
    call.color = color;
    call.text = std::move(text);
    // Grid labels are recorded with size 10.
    call.size = 10;
    return call;
}

TEST(KlineDrawer, StartsWithBackgroundScaleFrameAndGridInOrder) {
    RecordingSurface surface = drawPanel(repeated(145, flatRow(10)));

    std::vector<DrawCall> expected;
    DrawCall clear;
    clear.kind = DrawKind::Clear;
    clear.color = background;
    expected.push_back(clear);
    DrawCall scale;
    scale.kind = DrawKind::UserScale;
    scale.scale = {-800, 2080, 15700, -300};
    expected.push_back(scale);
    // The frame has top and bottom lines of width 1, then width-2 uprights at 0, at the plot's
    // right edge 14600 and at 15700.
    expected.push_back(lineCall({0, 0}, {15700, 0}, brown, 1));
    expected.push_back(lineCall({0, 2000}, {15700, 2000}, brown, 1));
    expected.push_back(lineCall({0, 0}, {0, 2000}, brown, 2));
    expected.push_back(lineCall({14600, 0}, {14600, 2000}, brown, 2));
    expected.push_back(lineCall({15700, 0}, {15700, 2000}, brown, 2));
    // There are six grid levels 400 apart, from 0 to 2000, and only the bottom one is solid. Each
    // level draws its line, a tick 50 wide to the left, and its label at y + 80.
    for (int k = 0; k <= 5; ++k) {
        const double y = k * 400.0;
        const LineStyle style = k == 0 ? LineStyle::Solid : LineStyle::Dotted;
        expected.push_back(lineCall({0, y}, {14600, y}, brown, 1, style));
        expected.push_back(lineCall({0, y}, {-50, y}, brown, 1, style));
        // A flat table at 10 labels every level " 10 ", since the scale spans only 9.9999 to
        // 10.0001.
        expected.push_back(textCall({-800, y + 80}, " 10 ", grey));
    }

    const std::vector<DrawCall>& calls = surface.calls();
    ASSERT_GT(calls.size(), expected.size());
    EXPECT_EQ(std::vector<DrawCall>(calls.begin(), calls.begin() + expected.size()), expected);
    EXPECT_EQ(calls[expected.size()].kind, DrawKind::Rect) << "the first candle follows the grid";
}

TEST(KlineDrawer, FlatSeriesSitsHalfWayUpAFourTenThousandthsScale) {
    ChartResults results;
    RecordingSurface surface = drawPanel(repeated(145, flatRow(10)), panelSettings(2), &results);

    const PanelScaleRow& scale = results.scale[2];
    ASSERT_TRUE(scale[0] && scale[1] && scale[2]);
    EXPECT_NEAR(*scale[0], 10.0001, 1e-12);
    EXPECT_NEAR(*scale[1], 9.9999, 1e-12);
    EXPECT_EQ(*scale[2], plotHeight);
    // storePanelResult fills row 2 only, so row 0 keeps its empty top.
    EXPECT_FALSE(results.scale[0][0]) << "other panels' rows stay untouched";

    EXPECT_EQ(stringsOf(textsAtX(surface, -800)), std::vector<std::string>(6, " 10 "));
    const std::vector<DrawCall> bodies = surface.rectsOf(red);
    // Open equals close here, so every body is red, as a level candle is.
    ASSERT_EQ(bodies.size(), 145u);
    for (const DrawCall& body : bodies) {
        // For example, the body's y is (10 - 9.9999) * (2000 / 0.0002) = 1000, half the plot
        // height.
        EXPECT_NEAR(body.points[0].y, 1000, 1e-6);
        EXPECT_NEAR(body.points[1].y, 1000, 1e-6);
    }
}

TEST(KlineDrawer, GridLabelsRoundToTwoDecimalsHalfToEven) {
    // The scale runs from exactly 10 to 10.625, so the levels lie 0.125 apart
    // and three of them are ties at the second decimal.
    TrendTable table = repeated(3, flatRow(10.3));
    // Taking off the 0.0001 margin makes this low an exact bottom of 10, and adding it to 10.6249
    // makes the top 10.625.
    table.rows[0].low = 10.0001;
    table.rows[1].high = 10.6249;
    RecordingSurface surface = drawPanel(table);

    // The levels 10.125, 10.375 and 10.625 are ties, and rounding half to even gives 10.12, 10.38
    // and 10.62. Trailing zeros are dropped, as in " 10 " and " 10.5 ".
    EXPECT_EQ(stringsOf(textsAtX(surface, -800)),
              (std::vector<std::string>{" 10 ", " 10.12 ", " 10.25 ", " 10.38 ", " 10.5 ", " 10.62 "}));
}

struct RangeCase {
    const char* name;
    void (*change)(TrendTable&);
    double top;
    double bottom;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class KlinePriceRange : public testing::TestWithParam<RangeCase> {};

TEST_P(KlinePriceRange, SpansHighsPositiveLowsAndBothTrends) {
    // Highs 11 and lows 9 around trends and MA60 at 10, before the change.
    TrendTable table = repeated(5, flatRow(10));
    for (TrendRow& row : table.rows) {
        row.high = 11;
        row.low = 9;
    }
    GetParam().change(table);
    ChartResults results;
    drawPanel(table, panelSettings(), &results);

    // Both ends carry the 0.0001 margin. In these cases MA60, opens and closes never widen the
    // range, a low of 0 is skipped, and either trend can push either end.
    EXPECT_EQ(results.scale[0][0], GetParam().top + 0.0001);
    EXPECT_EQ(results.scale[0][1], GetParam().bottom - 0.0001);
}

INSTANTIATE_TEST_SUITE_P(
    Series, KlinePriceRange,
    testing::Values(
        RangeCase{"HighsAndLows", [](TrendTable&) {}, 11, 9},
        RangeCase{"Ma60AboveEveryHigh",
                  [](TrendTable& t) {
                      for (TrendRow& r : t.rows) r.ma60 = 20;
                  },
                  11, 9},
        RangeCase{"Ma60BelowEveryLow",
                  [](TrendTable& t) {
                      for (TrendRow& r : t.rows) r.ma60 = 5;
                  },
                  11, 9},
        RangeCase{"OpenAndCloseOutside",
                  [](TrendTable& t) {
                      t.rows[2].open = 20;
                      t.rows[3].close = 5;
                  },
                  11, 9},
        RangeCase{"ZeroLowIgnored", [](TrendTable& t) { t.rows[2].low = 0; }, 11, 9},
        RangeCase{"SecondaryTrendBelowEveryLow", [](TrendTable& t) { t.rows[2].secondaryTrend = 7; }, 11, 7},
        RangeCase{"SecondaryTrendAboveEveryHigh", [](TrendTable& t) { t.rows[2].secondaryTrend = 13; }, 13,
                  9},
        RangeCase{"MainTrendBelowEveryLow", [](TrendTable& t) { t.rows[4].mainTrend = 8; }, 11, 8},
        RangeCase{"MainTrendAboveEveryHigh", [](TrendTable& t) { t.rows[0].mainTrend = 12; }, 12, 9}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
    int barsShown;
    std::vector<int> labelledRows;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << "barsShown " << c.barsShown;
}

class KlineDateLabels : public testing::TestWithParam<DateCase> {};

// For example, with 144 bars the sixths fall at 24, 48 and so on, so the labels stand on rows 1,
// 25, 49, 73, 97 and 121. With 89 bars the sixths are 14.83, 29.67, 44.5, 59.33 and 74.17, which
// gives rows 15, 30, 45, 60 and 75 after row 1.
TEST_P(KlineDateLabels, StandOnTheFirstRowPastEachSixth) {
    const DateCase& param = GetParam();
    // The table has one row more than barsShown, each dated with its own index as the year.
    TrendTable table = repeated(static_cast<std::size_t>(param.barsShown) + 1, flatRow(10));
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].date = DateTime{static_cast<int>(i), 1, 1};

    RecordingSurface surface = drawPanel(table, panelSettings(0, param.barsShown));

    // With 144 bars the step is 14600 / 146 = 100, and a label's left edge lies 600 left of the
    // slot of row + 1.
    const double step = plotWidth / (param.barsShown + 2);
    std::vector<std::string> labels;
    for (const DrawCall& call : surface.textCalls()) {
        // Date labels are the texts at y -100; grid labels stand elsewhere.
        if (call.points[0].y != -100) continue;
        labels.push_back(call.text);
        const int row = std::stoi(call.text);
        EXPECT_DOUBLE_EQ(call.points[0].x, (row + 1) * step - 600) << "row " << row;
    }
    std::vector<std::string> expected;
    for (int row : param.labelledRows) expected.push_back(std::to_string(row));
    EXPECT_EQ(labels, expected);

    // Each label has its tick at the same x, in the label colour.
    std::size_t ticks = 0;
    for (const DrawCall& line : surface.linesOf(grey)) {
        // A date tick is a grey line that ends at y -50.
        if (line.points[1].y == -50) ++ticks;
    }
    EXPECT_EQ(ticks, expected.size());
}

INSTANTIATE_TEST_SUITE_P(BarsShown, KlineDateLabels,
                         testing::Values(DateCase{144, {1, 25, 49, 73, 97, 121}},
                                         DateCase{89, {1, 15, 30, 45, 60, 75}}));

// A plot 3000 twips wide puts the six label places about 490 twips apart;
// each label of ten characters is 1000 twips wide on the recording surface
// (and a blank of 100 keeps labels apart), so a label that would overlap the
// one before it is left out.
TEST(KlineDrawer, DateLabelOverlappingThePreviousOneIsLeftOut) {
    TrendTable table = repeated(145, flatRow(10));
    for (TrendRow& row : table.rows) row.date = DateTime{2024, 1, 2};
    // A width of 3000 + 800 + 1100 leaves a plot 3000 wide, because the order test's extent from
    // -800 to 15700 around a 14600 plot gives 1900 to the margins.
    RecordingSurface surface(3000 + 800 + 1100, panelHeight);
    DRAW_KXT(surface, table, panelSettings(), ChartLayout{}, [](const DateTime&) { return "2024-01-02"; });

    // The step is about 20.5, so row 25 starts 24 * 20.5 = 493 after row 1 and row 49 starts 986
    // after it, both less than 1000 + 100. Row 73 starts 1479 after row 1 and is drawn.
    const double step = 3000.0 / 146;
    std::vector<double> lefts;
    for (const DrawCall& call : surface.textCalls())
        if (call.points[0].y == -100) lefts.push_back(call.points[0].x);
    // Rows 1, 25, 49, 73, 97 and 121 are the places; 25 and 49 would overlap
    // row 1's label, 97 and 121 row 73's.
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_DOUBLE_EQ(lefts[0], 2 * step - 600);
    EXPECT_DOUBLE_EQ(lefts[1], 74 * step - 600);
}

TEST(KlineDrawer, EmptyDatePrintsAnEmptyLabel) {
    TrendTable table = repeated(145, flatRow(10));  // no dates at all
    RecordingSurface surface = drawPanel(table);

    std::vector<DrawCall> labels;
    for (const DrawCall& call : surface.textCalls()) {
        if (call.points[0].y == -100) labels.push_back(call);
    }
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0].text, "");
    // The first label still stands on row 1's place, 2 * 100 - 600, with empty text.
    EXPECT_EQ(labels[0].points[0], (Point{2 * 100 - 600, -100}));
}

struct CandleCase {
    const char* name;
    double open;
    double close;
    Rgb color;
};

void PrintTo(const CandleCase& c, std::ostream* os) {
    *os << c.name;
}

class KlineCandles : public testing::TestWithParam<CandleCase> {};

TEST_P(KlineCandles, BodyAndWicksRunFromTheBodyEdgesOutwards) {
    const CandleCase& param = GetParam();
    // One row: no trend segments, no date label; the scale runs 7.9999 .. 12.0001.
    RecordingSurface surface = drawPanel(TrendTable{{candleRow(param.open, 12, 8, param.close)}});

    const double top = 12 + 0.0001;
    const double bottom = 8 - 0.0001;
    // Maps a price to a plot y, with higher prices getting a larger y.
    auto y = [&](double v) { return (v - bottom) * (plotHeight / (top - bottom)); };
    const std::vector<DrawCall> rects = surface.callsOf(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].color, param.color);
    EXPECT_EQ(rects[0].points[0], (Point{50, y(param.open)}));
    // The body runs from the open's height to the close's, so a falling candle's rect goes
    // downwards.
    EXPECT_EQ(rects[0].points[1], (Point{130, y(param.close)}));

    const std::vector<DrawCall> wicks = surface.linesOf(param.color);
    ASSERT_EQ(wicks.size(), 2u);
    const double bodyTop = std::max(y(param.open), y(param.close));
    const double bodyBottom = std::min(y(param.open), y(param.close));
    // The upper wick is drawn first, from the body's top up to the high, then the lower one from
    // the body's bottom down to the low, both at the body's centre x of 90.
    EXPECT_EQ(wicks[0].points, (std::vector<Point>{{90, bodyTop}, {90, y(12)}}));
    EXPECT_EQ(wicks[1].points, (std::vector<Point>{{90, bodyBottom}, {90, y(8)}}));
}

INSTANTIATE_TEST_SUITE_P(Colours, KlineCandles,
                         testing::Values(CandleCase{"Rising", 9, 11, red}, CandleCase{"Level", 10, 10, red},
                                         CandleCase{"Falling", 11, 9, green}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KlineDrawer, TrendSegmentsOnlyFromRowsWithASecondaryTrendInRange) {
    TrendTable table = repeated(4, flatRow(10));
    table.rows[0].secondaryTrend = 10.2;
    table.rows[0].mainTrend = 10.1;
    table.rows[0].ma60 = 9.9;
    table.rows[1].secondaryTrend.reset();  // counts as 0, below the scale: no segments from row 1
    table.rows[2].ma60 = 10.4;

    RecordingSurface surface = drawPanel(table);

    std::vector<DrawCall> segments;
    for (const DrawCall& call : surface.callsOf(DrawKind::Line)) {
        if (call.color == blue || call.color == magenta || call.color == yellow) segments.push_back(call);
    }
    ASSERT_EQ(segments.size(), 6u) << "rows 0 and 2; the last row has no segment";
    const std::vector<Rgb> order{blue, magenta, yellow, blue, magenta, yellow};
    for (std::size_t k = 0; k < segments.size(); ++k) {
        EXPECT_EQ(segments[k].color, order[k]);
        EXPECT_EQ(segments[k].width, 2);
        // Each row's three segments run from its slot to the next one: row 0's go from x 100 to
        // 200, and row 2's from 300 to 400.
        EXPECT_EQ(segments[k].points[0].x, k < 3 ? 100 : 300);
        EXPECT_EQ(segments[k].points[1].x, k < 3 ? 200 : 400);
    }
}

struct MarkerCase {
    const char* name;
    int row;
    int runCount;
    bool secondaryTrend;
    bool mainTrend;
    bool drawn;
    bool onMainTrend;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class KlineRunMarkers : public testing::TestWithParam<MarkerCase> {};

// In these cases a circle appears only for a run count of at least 10 with a main trend, and not
// on the last row. It sits on the main trend when the row has a secondary trend, and on the close
// otherwise.
TEST_P(KlineRunMarkers, MarkLongRunsOnTheMainTrendOrTheClose) {
    const MarkerCase& param = GetParam();
    TrendTable table = repeated(3, flatRow(10));
    for (TrendRow& row : table.rows) {
        row.high = 11;
        row.low = 9;
        row.close = 10.5;
        row.mainTrend = 9.5;
    }
    TrendRow& marked = table.rows[static_cast<std::size_t>(param.row)];
    marked.runCount = param.runCount;
    if (!param.secondaryTrend) marked.secondaryTrend.reset();
    if (!param.mainTrend) marked.mainTrend.reset();

    RecordingSurface surface = drawPanel(table);

    const std::vector<DrawCall> circles = surface.callsOf(DrawKind::Circle);
    if (!param.drawn) {
        EXPECT_TRUE(circles.empty());
        return;
    }
    ASSERT_EQ(circles.size(), 1u);
    const double top = 11 + 0.0001;
    const double bottom = 9 - 0.0001;
    const double expectedY = ((param.onMainTrend ? 9.5 : 10.5) - bottom) * (plotHeight / (top - bottom));
    // The circle's x is the row's slot plus 25, and its size is 50.
    EXPECT_EQ(circles[0].points[0], (Point{(param.row + 1) * 100.0 + 25, expectedY}));
    EXPECT_EQ(circles[0].size, 50);
    EXPECT_EQ(circles[0].color, yellow);
}

INSTANTIATE_TEST_SUITE_P(Runs, KlineRunMarkers,
                         testing::Values(MarkerCase{"TenthBarOnTrend", 1, 10, true, true, true, true},
                                         MarkerCase{"NoSecondaryTrendAtClose", 1, 12, false, true, true,
                                                    false},
                                         MarkerCase{"NoMainTrend", 1, 12, true, false, false, false},
                                         MarkerCase{"NoTrendAtAll", 0, 40, false, false, false, false},
                                         MarkerCase{"NinthBar", 1, 9, true, true, false, false},
                                         MarkerCase{"LastRow", 2, 30, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KlineDrawer, RedrawingTheSameTableRepeatsEveryCall) {
    const TrendTable table = wavyTable();
    ChartResults results;
    RecordingSurface surface(panelWidth, panelHeight);

    storePanelResult(results, 1, DRAW_KXT(surface, table, panelSettings(1), ChartLayout{}, yearOnly));
    const std::vector<DrawCall> first = surface.calls();
    const PanelScale firstScale = results.scale;
    // forget empties the recorded calls, so the second draw can be compared with the first on its
    // own.
    surface.forget();
    storePanelResult(results, 1, DRAW_KXT(surface, table, panelSettings(1), ChartLayout{}, yearOnly));

    EXPECT_EQ(surface.calls(), first);
    EXPECT_EQ(results.scale, firstScale);
    EXPECT_TRUE(surface.allFinite());
}

}  // namespace
}  // namespace zorvik
