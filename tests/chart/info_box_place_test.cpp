#include "chart/info_box_place.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace zorvik {
namespace {

struct PlaceCase {
    const char* name;
    PlotRect bar;
    double plotWidth;
    double plotHeight;
    InfoBoxPlacement placement;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceInfoBox : public testing::TestWithParam<PlaceCase> {};

// The price box at 800 x 600 (15 twips a pixel), laid out in one column
// (layout 0, 2000 x 3100 twips), two (1, 3600 x 1700) or three (2, 5200 x 1250). The price plot
// there is 5700 x 3000 twips, too short for one column; a bar is 39 twips wide.
constexpr std::array<InfoBoxSize, 3> kLayouts{{{2000, 3100}, {3600, 1700}, {5200, 1250}}};

TEST_P(PlaceInfoBox, StaysInsideThePlotAndOffTheBar) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(placeInfoBox(kLayouts, c.bar, c.plotWidth, c.plotHeight), c.placement);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, PlaceInfoBox,
    testing::Values(
        // A bar in the middle of the small plot: both top corners of the
        // two-column box reach over its slot.
        PlaceCase{"MiddleBarLowUnderTheTopBox", {2830, 200, 2869, 700}, 5700, 3000, {1, {0, 3000}}},
        PlaceCase{"MiddleBarHighOverTheBottomBox", {2830, 2200, 2869, 2900}, 5700, 3000, {1, {0, 1700}}},
        PlaceCase{"MiddleBarHalfwayUnderThreeColumns", {2830, 1200, 2869, 1500}, 5700, 3000, {2, {0, 3000}}},
        PlaceCase{"MiddleBarTouchingTheThreeColumns", {2830, 1250, 2869, 1750}, 5700, 3000, {2, {0, 3000}}},
        // As tall as the plot: nothing clears it, the two columns stand in
        // the top corner farther from it.
        PlaceCase{"MiddleBarLeftOfCentreTooTall", {2830, 100, 2869, 2950}, 5700, 3000, {1, {2100, 3000}}},
        PlaceCase{"MiddleBarRightOfCentreTooTall", {2870, 100, 2909, 2950}, 5700, 3000, {1, {0, 3000}}},
        // A bar whose height is not known: its whole column.
        PlaceCase{"UnknownHeightNearTheLeft", {300, 0, 339, 3000}, 5700, 3000, {1, {2100, 3000}}},
        PlaceCase{"UnknownHeightNearTheRight", {5400, 0, 5439, 3000}, 5700, 3000, {1, {0, 3000}}},
        // A wide, tall plot: one column in the top-left corner unless the bar is under it.
        PlaceCase{"WidePlotMiddle", {7300, 0, 7400, 4000}, 14600, 4000, {0, {0, 4000}}},
        PlaceCase{"WidePlotTouchingTheLeftBox", {2000, 0, 2100, 4000}, 14600, 4000, {0, {0, 4000}}},
        PlaceCase{"WidePlotUnderTheLeftBox", {1999, 0, 2099, 4000}, 14600, 4000, {0, {12600, 4000}}},
        PlaceCase{"WidePlotOneColumnJustFits", {7300, 0, 7400, 3100}, 14600, 3100, {0, {0, 3100}}},
        // Too narrow for any layout: the first one short enough, farther from the bar.
        PlaceCase{"NarrowPlotBarRightOfCentre", {1000, 0, 1039, 4000}, 1500, 4000, {0, {0, 4000}}},
        PlaceCase{"NarrowPlotBarLeftOfCentre", {400, 0, 439, 4000}, 1500, 4000, {0, {-500, 4000}}},
        // Too short for every layout: the most compact one.
        PlaceCase{"FlatPlot", {100, 0, 139, 1000}, 5700, 1000, {2, {500, 1000}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvik
