/*
 * Tests the crosshair over three stacked panels. crosshairValue turns a y position back into a
 * value on a panel's scale, rounded for display. crosshairMouseMove sets each panel's overlay: a
 * vertical hair in every panel, and a horizontal hair with a value box only in the panel under the
 * pointer. resetReadoutBox parks the box in the readout column and hides it. ChartResults holds
 * one scale row and one overlay per panel, and sizes gives each panel's outer size, which sets how
 * long its hairs are.
 */
#include "chart/crosshair.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "chart/chart_palette.h"

namespace zorvik {
namespace {

constexpr Rgb hair{192, 192, 192};
constexpr Rgb readoutBlue{0, 0, 255};

// Three panels share a width of 16500 twips but differ in height, so each vertical hair must run
// to its own panel's height.
const std::array<PanelOuterSize, 3> sizes{{{16500, 3000}, {16500, 2500}, {16500, 2000}}};

// Scale is top, bottom and plot height, and y counts up from the bottom. For example, Quarter
// gives 9.9999 + 2.0002 × 500 / 2000 = 10.49995, which shows as 10.5.
struct ValueCase {
    const char* name;
    PanelScaleRow scale;
    double y;
    std::optional<double> value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class CrosshairValue : public testing::TestWithParam<ValueCase> {};

TEST_P(CrosshairValue, InvertsThePanelScale) {
    EXPECT_EQ(crosshairValue(GetParam().scale, GetParam().y), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, CrosshairValue,
    testing::Values(ValueCase{"Middle", {12.0001, 9.9999, 2000}, 1000, 11},
                    ValueCase{"Quarter", {12.0001, 9.9999, 2000}, 500, 10.5},
                    ValueCase{"BelowTheAxis", {12.0001, 9.9999, 2000}, -200, 9.8},
                    ValueCase{"AboveThePlot", {12.0001, 9.9999, 2000}, 2200, 12.2},
                    ValueCase{"EmptyBottomCountsAsZero", {3000000, std::nullopt, 2000}, 1000, 1500000},
                    // Values tell three decimals from two, and halves to even from halves up.
                    ValueCase{"ThreeDecimals", {1000, 0, 1000}, 10.1234, 10.123},
                    ValueCase{"HalfDownToEven", {1000, 0, 1000}, 0.0625, 0.062},
                    ValueCase{"HalfUpToEven", {1000, 0, 1000}, 0.1875, 0.188},
                    ValueCase{"NoScaleYet", {std::nullopt, std::nullopt, std::nullopt}, 1000, std::nullopt},
                    ValueCase{"ZeroHeight", {12.0, 10.0, 0.0}, 1000, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Every panel gets the same scale, so y 1000 reads 11 and y 500 reads 10.5.
ChartResults withPriceScales() {
    ChartResults results;
    for (PanelScaleRow& row : results.scale) row = {12.0001, 9.9999, 2000.0};
    return results;
}

TEST(CrosshairMouseMove, LeftOfThePlotShowsOnlyTheVerticalHairs) {
    ChartResults results = withPriceScales();
    results.overlays[0].horizontal.visible = true;
    results.overlays[0].box.text = "11";

    // x -1 lies left of the plot, so only the vertical hairs show, each at x -1.
    crosshairMouseMove(results, 0, -1, 1000, sizes);

    for (std::size_t i = 0; i < 3; ++i) {
        const PanelOverlay& overlay = results.overlays[i];
        EXPECT_TRUE(overlay.vertical.visible);
        EXPECT_EQ(overlay.vertical.from, (Point{-1, 0}));
        EXPECT_EQ(overlay.vertical.to, (Point{-1, sizes[i].height}));
        EXPECT_EQ(overlay.vertical.color, hair);
        EXPECT_FALSE(overlay.horizontal.visible);
        EXPECT_FALSE(overlay.box.visible);
    }
    // A hidden box keeps its old text.
    EXPECT_EQ(results.overlays[0].box.text, "11");
}

TEST(CrosshairMouseMove, OnTheLeftAxisShowsTheValue) {
    ChartResults results = withPriceScales();
    // x 0 is the left axis itself and still counts as inside, so the box shows the value at y 500.
    crosshairMouseMove(results, 2, 0, 500, sizes);

    const PanelOverlay& overlay = results.overlays[2];
    EXPECT_TRUE(overlay.horizontal.visible);
    EXPECT_EQ(overlay.horizontal.from, (Point{0, 500}));
    EXPECT_EQ(overlay.horizontal.to, (Point{16500, 500}));
    EXPECT_EQ(overlay.horizontal.color, hair);
    EXPECT_TRUE(overlay.box.visible);
    EXPECT_EQ(overlay.box.top, 500 + overlay.box.height);
    EXPECT_EQ(overlay.box.foreground, palette::white);
    EXPECT_EQ(overlay.box.background, readoutBlue);
    EXPECT_EQ(overlay.box.text, "10.5");
}

TEST(CrosshairMouseMove, MovingToAnotherPanelHidesTheFirstBox) {
    ChartResults results = withPriceScales();
    // The first move, in panel 0 at y 1000, reads 11.
    crosshairMouseMove(results, 0, 3000, 1000, sizes);
    ASSERT_EQ(results.overlays[0].box.text, "11");
    const double firstTop = results.overlays[0].box.top;

    // The second move enters panel 1, which must take over the horizontal hair and the box.
    crosshairMouseMove(results, 1, 3100, 500, sizes);

    const PanelOverlay& left = results.overlays[0];
    EXPECT_FALSE(left.horizontal.visible);
    // Not drawn at all: no background-coloured box over the readout column.
    EXPECT_FALSE(left.box.visible);
    EXPECT_EQ(left.box.top, firstTop) << "stays in place";
    EXPECT_EQ(left.box.text, "11");

    const PanelOverlay& entered = results.overlays[1];
    EXPECT_TRUE(entered.horizontal.visible);
    EXPECT_EQ(entered.horizontal.from.y, 500);
    EXPECT_EQ(entered.box.text, "10.5");
    EXPECT_EQ(entered.box.background, readoutBlue);
    // The vertical hairs follow the new x in every panel, including panel 2, which is not under
    // the pointer.
    EXPECT_EQ(results.overlays[2].vertical.from.x, 3100);
}

// With no scale set, the hair and box still show, but the box text is not replaced.
TEST(CrosshairMouseMove, PanelWithoutScaleKeepsThePreviousText) {
    ChartResults results;
    results.overlays[1].box.text = "10.5";
    crosshairMouseMove(results, 1, 3000, 700, sizes);

    EXPECT_TRUE(results.overlays[1].box.visible);
    EXPECT_TRUE(results.overlays[1].horizontal.visible);
    EXPECT_EQ(results.overlays[1].box.text, "10.5");
}

TEST(ResetReadoutBox, MovesTheBoxToTheReadoutColumnAndHidesIt) {
    PanelOverlay overlay;
    overlay.box.visible = true;
    // readoutBoxReset derives the box position from the plot width and the layout; with the
    // default layout the box lands at x 14600 and is 800 by 255 twips.
    resetReadoutBox(overlay, readoutBoxReset(14600, ChartLayout{}));

    EXPECT_FALSE(overlay.box.visible);
    EXPECT_EQ(overlay.box.left, 14600);
    EXPECT_EQ(overlay.box.width, 800);
    EXPECT_EQ(overlay.box.height, 255);
}

}  // namespace
}  // namespace zorvik
