#include "chart/info_box_place.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zorvik {
namespace {

struct PlaceCase {
    const char* name;
    double hairX;
    double plotWidth;
    double plotHeight;
    InfoBoxPlacement placement;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceInfoBox : public testing::TestWithParam<PlaceCase> {};

// One column is 2400 x 1800 twips, two columns 4000 x 1000; the box keeps
// 100 twips (a bar's slot) clear of the hair.
TEST_P(PlaceInfoBox, KeepsClearOfTheHairAndInsideThePlot) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(placeInfoBox({2400, 1800}, {4000, 1000}, c.hairX, 100, c.plotWidth, c.plotHeight), c.placement);
}

INSTANTIATE_TEST_SUITE_P(
    Hairs, PlaceInfoBox,
    testing::Values(PlaceCase{"Middle", 7300, 14600, 2000, {1, {0, 2000}}},
                    PlaceCase{"JustClearOfTheLeftBox", 2500, 14600, 2000, {1, {0, 2000}}},
                    PlaceCase{"UnderTheLeftBox", 2499, 14600, 2000, {1, {12200, 2000}}},
                    PlaceCase{"LeftAxis", 0, 14600, 2000, {1, {12200, 2000}}},
                    PlaceCase{"OverTheLeftMargin", -100, 14600, 2000, {1, {12200, 2000}}},
                    PlaceCase{"RightEdge", 14600, 14600, 2000, {1, {0, 2000}}},
                    PlaceCase{"OneColumnJustFits", 7300, 14600, 1800, {1, {0, 1800}}},
                    // Too short for one column: two, placed by their own width.
                    PlaceCase{"ShortPlotTwoColumns", 7300, 14600, 1799, {2, {0, 1799}}},
                    PlaceCase{"ShortPlotUnderTheWiderBox", 4050, 14600, 1500, {2, {10600, 1500}}},
                    // Too narrow to clear the hair on either side: the side farther from it.
                    PlaceCase{"NarrowPlotHairLeftOfMiddle", 1500, 3000, 2000, {1, {600, 2000}}},
                    PlaceCase{"NarrowPlotHairRightOfMiddle", 1600, 3000, 2000, {1, {0, 2000}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvik
