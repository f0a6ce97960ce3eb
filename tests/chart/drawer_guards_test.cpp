/*
 * Runs each of the three drawers over degenerate tables and panel sizes and checks that drawing
 * neither throws nor records a non-finite coordinate or a "nan" or "inf" text. guardCases builds
 * the inputs, testing::Combine pairs each one with Drawer::Kline, Macd and Volume, and guardName
 * joins the drawer name and the case name into the test name. Each run starts from a ChartResults
 * whose panelTrend and evaluation are already engaged. Afterwards the test checks the order of the
 * first calls and the plot height stored for the drawn panel. For a panel with no plot left, it
 * also checks that only background, scale and frame lines were drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "any_drawer.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

struct GuardCase {
    const char* name;
    TrendTable table;
    double width = panelWidth;
    double height = panelHeight;
    // The test reads the panel index back from these settings to pick the scale row it checks;
    // panelSettings(1) draws panel 1.
    PanelSettings settings = panelSettings(1);
    bool bars = true;  ///< false: no row carries a bar, the panel has no scale
};

// Lets gtest print a case by its name instead of dumping its whole table.
void PrintTo(const GuardCase& guard, std::ostream* os) {
    *os << guard.name;
}

TrendTable nonFiniteTable() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TrendTable table = wavyTable();
    for (std::size_t i = 0; i < table.rows.size(); i += 3) {
        TrendRow& row = table.rows[i];
        // Rows 0, 3, 6, 9 and 12 get +inf, NaN, -inf, NaN and +inf: odd rows get NaN, and even
        // rows get -inf unless the index divides by four.
        const double bad = i % 2 ? nan : (i % 4 ? -inf : inf);
        row.open = row.high = row.low = row.close = bad;
        row.secondaryTrend = row.mainTrend = row.ma60 = row.volume = bad;
    }
    return table;
}

std::vector<GuardCase> guardCases() {
    std::vector<GuardCase> cases;
    cases.push_back({"NoRows", TrendTable{}, panelWidth, panelHeight, panelSettings(1), false});
    cases.push_back(
        {"AllRowsEmpty", repeated(145, TrendRow{}), panelWidth, panelHeight, panelSettings(1), false});
    cases.push_back({"OneRow", TrendTable{{flatRow(10)}}});
    cases.push_back({"NonFiniteCells", nonFiniteTable()});
    cases.push_back({"HugeValues", repeated(145, flatRow(1e308))});
    cases.push_back({"PanelBelowItsMargins", wavyTable(), panelWidth, 300});
    cases.push_back({"PanelExactlyItsMargins", wavyTable(), panelWidth, 380});
    cases.push_back({"PanelNarrowerThanItsMargins", wavyTable(), 1000, panelHeight});
    // A second argument of -2 shows -2 bars, so the slot count barsShown + 2, which the kline date
    // test divides the plot width by, comes to zero.
    cases.push_back({"NoBarSlots", wavyTable(), panelWidth, panelHeight, panelSettings(1, -2)});
    cases.push_back({"PanelIndexOutOfRange", wavyTable(), panelWidth, panelHeight, panelSettings(7)});
    return cases;
}

class DrawerGuards : public testing::TestWithParam<std::tuple<Drawer, GuardCase>> {};

TEST_P(DrawerGuards, DrawWithoutThrowingOrEmittingNonFiniteNumbers) {
    const auto& [drawer, guard] = GetParam();
    RecordingSurface surface(guard.width, guard.height);
    ChartResults results;
    results.panelTrend.emplace();
    results.evaluation.emplace();

    EXPECT_NO_THROW(drawWith(drawer, surface, guard.table, guard.settings, results));

    EXPECT_TRUE(surface.allFinite());
    for (const std::string& text : surface.texts()) {
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    }
    ASSERT_GE(surface.calls().size(), 2u);
    EXPECT_EQ(surface.calls()[0].kind, DrawKind::Clear);
    EXPECT_EQ(surface.calls()[1].kind, DrawKind::UserScale);

    // The test takes 380 as the panel's vertical margins: a height of 300 leaves -80, and a height
    // of 380 leaves 0.
    const double plotHeightHere = guard.height - 380;
    const int panel = guard.settings.panelIndex;
    // panelSettings(7) lands here, and no scale row may get a height then.
    if (panel < 0 || panel > 2) {
        for (const PanelScaleRow& row : results.scale) EXPECT_FALSE(row[2]) << "no panel's scale is written";
        return;
    }
    const PanelScaleRow& scale = results.scale[static_cast<std::size_t>(panel)];
    ASSERT_TRUE(scale[2]);
    // A negative plot height is stored as 0, and a panel without bars stores 0 whatever its size.
    EXPECT_EQ(*scale[2], guard.bars ? std::max(plotHeightHere, 0.0) : 0.0);
    if (plotHeightHere <= 0) {
        // Only background, coordinate system and frame lines in a panel without a plot.
        for (const DrawCall& call : surface.calls()) {
            EXPECT_TRUE(call.kind == DrawKind::Clear || call.kind == DrawKind::UserScale ||
                        call.kind == DrawKind::Line);
        }
        EXPECT_LE(surface.callsOf(DrawKind::Line).size(), 5u);
    }
}

std::string guardName(const testing::TestParamInfo<std::tuple<Drawer, GuardCase>>& info) {
    return std::string(drawerName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, DrawerGuards,
                         testing::Combine(testing::Values(Drawer::Kline, Drawer::Macd, Drawer::Volume),
                                          testing::ValuesIn(guardCases())),
                         guardName);

}  // namespace
}  // namespace zorvik
