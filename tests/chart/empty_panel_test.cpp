/*
 * Checks how the chart copes with tables that hold no bars. holdsBars is tested on its own: a
 * table counts as holding bars once any row has a date, a price or a volume, while rows that carry
 * only trend values do not count. Then each drawer is run on an empty table and on an all-default
 * table. The recorded calls, the stored scale row and the readout box of panel 1 are compared with
 * what a panel without data may show, including after a crosshair move.
 */
#include "chart/empty_panel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "any_drawer.h"
#include "chart/crosshair.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

struct BarsCase {
    const char* name;
    TrendTable table;
    bool holdsBars;
};

void PrintTo(const BarsCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts from a default row, so only the field the setter touches is present.
TrendRow rowWithOnly(void (*set)(TrendRow&)) {
    TrendRow row;
    set(row);
    return row;
}

class HoldsBars : public testing::TestWithParam<BarsCase> {};

TEST_P(HoldsBars, WhenARowHasADatePriceOrVolume) {
    EXPECT_EQ(holdsBars(GetParam().table), GetParam().holdsBars);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HoldsBars,
    testing::Values(
        BarsCase{"NoRows", TrendTable{}, false}, BarsCase{"EmptyRows", repeated(145, TrendRow{}), false},
        BarsCase{"OnlyTrends", TrendTable{{rowWithOnly([](TrendRow& r) { r.mainTrend = r.ma60 = 10; })}},
                 false},
        BarsCase{"OnlyADate", TrendTable{{TrendRow{}, rowWithOnly([](TrendRow& r) {
                                              r.date = DateTime{2024, 1, 2};
                                          })}},
                 true},
        BarsCase{"OnlyALow", TrendTable{{rowWithOnly([](TrendRow& r) { r.low = 9; })}}, true},
        BarsCase{"OnlyAVolume", TrendTable{{rowWithOnly([](TrendRow& r) { r.volume = 0; })}}, true},
        BarsCase{"NewestRowsOnly",
                 [] {
                     // This table has 145 default rows with data only in the last one, so
                     // holdsBars must look past every empty row before it.
                     TrendTable t = repeated(145, TrendRow{});
                     t.rows.back() = flatRow(10);
                     return t;
                 }(),
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

struct EmptyCase {
    const char* name;
    TrendTable table;
};

void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelWithoutBars : public testing::TestWithParam<std::tuple<Drawer, EmptyCase>> {};

// An unknown symbol or a failed download: no scale start value may reach the
// screen as a label, a readout number or a crosshair value.
TEST_P(PanelWithoutBars, DrawsFrameAndGridLinesButNoValue) {
    const auto& [drawer, empty] = GetParam();
    ChartResults results;
    // This preset text stands for an earlier draw, and the drawer must clear it.
    results.overlays[1].box.text = "11";
    RecordingSurface surface(panelWidth, panelHeight);

    drawWith(drawer, surface, empty.table, panelSettings(1), results);

    // Frame lines, then a line and a tick at every grid level.
    const bool price = drawer == Drawer::Kline;
    const std::size_t frameLines = price ? 5 : 4;
    const std::size_t levels = drawer == Drawer::Volume ? 4 : 6;
    // Kline expects 5 + 2 * 6 = 17 lines, Macd 4 + 2 * 6 = 16 and Volume 4 + 2 * 4 = 12.
    EXPECT_EQ(surface.callsOf(DrawKind::Line).size(), frameLines + 2 * levels);
    EXPECT_TRUE(surface.callsOf(DrawKind::Rect).empty());
    EXPECT_TRUE(surface.callsOf(DrawKind::Circle).empty());
    const std::vector<DrawCall> texts = surface.textCalls();
    if (price) {
        ASSERT_EQ(texts.size(), 1u) << "only the period label";
        EXPECT_EQ(texts[0].text, "日线");
        // The label's top-left corner sits at the plot's right edge, an eighth of the plot height
        // up.
        EXPECT_EQ(texts[0].points[0], (Point{plotWidth, plotHeight / 8}));
    } else {
        EXPECT_TRUE(texts.empty());
    }

    // Top and bottom stay unset and the plot height is 0, which valueHeight turns into no height
    // at all.
    EXPECT_EQ(results.scale[1], (PanelScaleRow{std::nullopt, std::nullopt, 0.0}));
    const ReadoutBox& box = results.overlays[1].box;
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(box.left, plotWidth);
    EXPECT_EQ(box.text, "") << "no value of an earlier draw";

    // After a mouse move in panel 1 the box shows, but it still has no value, since there is no
    // scale to read one from.
    crosshairMouseMove(results, 1, 3000, 1000,
                       {{{panelWidth, panelHeight}, {panelWidth, panelHeight}, {panelWidth, panelHeight}}});
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.text, "");
}

std::string emptyName(const testing::TestParamInfo<std::tuple<Drawer, EmptyCase>>& info) {
    return std::string(drawerName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Drawers, PanelWithoutBars,
                         testing::Combine(testing::Values(Drawer::Kline, Drawer::Macd, Drawer::Volume),
                                          testing::Values(EmptyCase{"NoRows", TrendTable{}},
                                                          EmptyCase{"EmptyRows", repeated(145, TrendRow{})})),
                         emptyName);

}  // namespace
}  // namespace zorvik
