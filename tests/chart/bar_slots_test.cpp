/*
 * Tests how an x position maps to a bar row and how arrow, Home and End keys step among the rows
 * that hold bars. barUnderX is checked at hand-picked slot boundaries and against the candle
 * bodies the drawer records, so slot arithmetic stays tied to what is drawn. slotCentre must land
 * at the middle of each recorded body. stepped is checked over a full panel, a short series that
 * fills only the right-hand rows, and an empty panel.
 */
#include "chart/bar_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "chart/kline_drawer.h"
#include "chart/recording_surface.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

// A NaN x must find no row, as the NotANumber case expects.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One barUnderX case: the x tested, the distance between bar centres, the panel's row count, and
// the expected row, or nullopt when x lies in no slot.
struct UnderCase {
    const char* name;
    double x;
    double barStep;
    int rowCount;
    std::optional<int> row;
};

// Lets gtest print the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const UnderCase& c, std::ostream* os) {
    *os << c.name;
}

class BarUnderX : public testing::TestWithParam<UnderCase> {};

// With step 40, row i's slot is [40 i + 20, 40 i + 60), so x 170 falls in row 3's [140, 180); a
// zero row count or a zero step finds no row.
TEST_P(BarUnderX, FindsTheSlotHoldingX) {
    EXPECT_EQ(barUnderX(GetParam().x, GetParam().barStep, GetParam().rowCount), GetParam().row);
}

// With a step of 100, row i's slot is [100 i + 50, 100 i + 150).
INSTANTIATE_TEST_SUITE_P(Slots, BarUnderX,
                         testing::Values(UnderCase{"LeftOfTheFirstSlot", 49.999, 100, 145, std::nullopt},
                                         UnderCase{"FirstSlotStart", 50, 100, 145, 0},
                                         UnderCase{"FirstSlotEnd", 149.999, 100, 145, 0},
                                         UnderCase{"SecondSlotStart", 150, 100, 145, 1},
                                         UnderCase{"LastSlotStart", 14450, 100, 145, 144},
                                         UnderCase{"LastSlotEnd", 14549.999, 100, 145, 144},
                                         UnderCase{"RightOfTheLastSlot", 14550, 100, 145, std::nullopt},
                                         UnderCase{"OverTheLeftMargin", -400, 100, 145, std::nullopt},
                                         UnderCase{"FarRight", 1e300, 100, 145, std::nullopt},
                                         UnderCase{"FractionalStep", 170, 40, 10, 3},
                                         UnderCase{"EmptyPanel", 100, 100, 0, std::nullopt},
                                         UnderCase{"NoStep", 100, 0, 145, std::nullopt},
                                         UnderCase{"NotANumber", nan, 100, 145, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slots must match the drawn candles: every body starts its own slot and
// its wick stands at the slot's centre.
TEST(BarSlots, MatchTheCandlesDrawn) {
    // The recording surface keeps each draw call, so the bodies' corner points can be read back.
    RecordingSurface surface(panelWidth, panelHeight);
    DRAW_KXT(surface, wavyTable(), panelSettings(), ChartLayout{}, {});
    // 14600 / 146 = 100, so the 145 slots span 50 to 14550 and leave 50 twips at each edge of the
    // plot.
    const double step = plotWidth / (144 + 2);

    // Each Rect call is taken as one candle body in row order; the size check guards the indexing
    // below.
    const std::vector<DrawCall> bodies = surface.callsOf(DrawKind::Rect);
    ASSERT_EQ(bodies.size(), 145u);
    for (int row = 0; row < 145; ++row) {
        const std::vector<Point>& corners = bodies[static_cast<std::size_t>(row)].points;
        // The two corners may come in either order, so min and max give the left and right edges.
        const double left = std::min(corners[0].x, corners[1].x);
        const double right = std::max(corners[0].x, corners[1].x);
        // A body's left edge must fall in its own slot, not in the slot before it.
        EXPECT_EQ(barUnderX(left, step, 145), row);
        // EXPECT_DOUBLE_EQ allows for rounding in the division that gave the step.
        EXPECT_DOUBLE_EQ(slotCentre(row, step), (left + right) / 2) << "row " << row;
    }
}

// One stepped case: the current row, or nullopt when none is chosen; the key; the rows holding
// bars, or nullopt for an empty panel; and the expected row.
struct StepCase {
    const char* name;
    std::optional<int> row;
    BarKey key;
    std::optional<BarRows> rows;
    std::optional<int> result;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class Stepped : public testing::TestWithParam<StepCase> {};

TEST_P(Stepped, MovesWithinTheShownBars) {
    EXPECT_EQ(stepped(GetParam().row, GetParam().key, GetParam().rows), GetParam().result);
}

// All 145 rows, 0 to 144, hold a bar.
constexpr BarRows fullPanel{0, 144};
// A series of 40 bars in a panel of 145 rows: rows 105..144 hold them.
constexpr BarRows shortSeries{105, 144};

// Steps stop at the ends of the range. With no current row, Left and Right both take the newest
// row. A row outside the range, such as 200 or 3, is pulled to the nearest end without a further
// step. Home and End jump to the ends, and an empty panel yields no row.
INSTANTIATE_TEST_SUITE_P(
    Keys, Stepped,
    testing::Values(StepCase{"LeftOneBar", 10, BarKey::Left, fullPanel, 9},
                    StepCase{"RightOneBar", 10, BarKey::Right, fullPanel, 11},
                    StepCase{"LeftStopsAtTheOldest", 0, BarKey::Left, fullPanel, 0},
                    StepCase{"RightStopsAtTheNewest", 144, BarKey::Right, fullPanel, 144},
                    StepCase{"HomeJumpsToTheOldest", 77, BarKey::Home, fullPanel, 0},
                    StepCase{"EndJumpsToTheNewest", 3, BarKey::End, fullPanel, 144},
                    StepCase{"LeftWithoutABarTakesTheNewest", std::nullopt, BarKey::Left, fullPanel, 144},
                    StepCase{"RightWithoutABarTakesTheNewest", std::nullopt, BarKey::Right, fullPanel, 144},
                    StepCase{"RowPastAShrunkenTable", 200, BarKey::Left, fullPanel, 144},
                    StepCase{"ShortSeriesHomeIsItsFirstBar", 130, BarKey::Home, shortSeries, 105},
                    StepCase{"ShortSeriesRightAfterHome", 105, BarKey::Right, shortSeries, 106},
                    StepCase{"ShortSeriesLeftStopsAtItsFirstBar", 105, BarKey::Left, shortSeries, 105},
                    StepCase{"ShortSeriesRowBeforeItsBars", 3, BarKey::Right, shortSeries, 105},
                    StepCase{"OneBar", std::nullopt, BarKey::Home, BarRows{144, 144}, 144},
                    StepCase{"EmptyPanel", 3, BarKey::Home, std::nullopt, std::nullopt},
                    StepCase{"EmptyPanelRight", std::nullopt, BarKey::Right, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvik
