/*
 * Checks valueHeight, which places a value on a panel's scale row of top, bottom and plot height,
 * and checks that crosshairValue reads the same value back exactly from that height. For example,
 * {12, 10, 2000} puts 12.5 at (12.5 - 10) / 2 * 2000 = 2500. A missing bottom counts as 0, so
 * 1500000 on a top of 3000000 lands at 1000. No scale yet, a zero height, or a top equal to the
 * bottom gives no height.
 */
#include "chart/hair_height.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "chart/crosshair.h"

namespace zorvik {
namespace {

struct HeightCase {
    const char* name;
    PanelScaleRow scale;
    double value;
    std::optional<double> y;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(ValueHeight, PlacesTheValueOnTheScale) {
    const HeightCase& param = GetParam();
    const std::optional<double> y = valueHeight(param.scale, param.value);
    ASSERT_EQ(y.has_value(), param.y.has_value());
    if (!y) return;
    // The height is compared within 1e-9, but the round trip back to the value must be exact.
    EXPECT_NEAR(*y, *param.y, 1e-9);
    // The mouse readout at that height reads the value back.
    EXPECT_EQ(crosshairValue(param.scale, *y), param.value);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ValueHeight,
    testing::Values(HeightCase{"PriceScale", {12.0001, 9.9999, 2000}, 11, 1000},
                    HeightCase{"AboveTheTop", {12, 10, 2000}, 12.5, 2500},
                    HeightCase{"BelowTheBottom", {12, 10, 2000}, 9.8, -200},
                    HeightCase{"VolumeScaleWithEmptyBottom", {3000000, std::nullopt, 2000}, 1500000, 1000},
                    HeightCase{"NoScaleYet", {std::nullopt, std::nullopt, std::nullopt}, 11, std::nullopt},
                    HeightCase{"ZeroHeight", {12, 10, 0}, 11, std::nullopt},
                    HeightCase{"NoRange", {0, 0, 2000}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvik
