#include "scan/scan_eligibility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorvik {
namespace {

BarTable barsOf(std::size_t count) {
    return BarTable{std::vector<Bar>(count, Bar{DateTime{2026, 12, 11}, 10, 11, 9, 10, 100})};
}

// A trend's direction needs the two newest trend values, and the trends fit
// from the 146th bar on: 147 bars per period is the least that is evaluated.
TEST(TooFewBars, NeedsOneHundredAndFortySevenBarsInEveryPeriod) {
    struct Case {
        std::size_t minutes30, minutes60, day;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {147, 147, 147, std::nullopt},
        {320, 320, 320, std::nullopt},
        {146, 147, 147, "fewer than 147 30m bars (146)"},
        {147, 146, 147, "fewer than 147 60m bars (146)"},
        {147, 147, 146, "fewer than 147 day bars (146)"},
        {0, 320, 320, "fewer than 147 30m bars (0)"},
        {320, 100, 10, "fewer than 147 60m bars (100)"},  // the first short period is named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes30) + "/" + std::to_string(c.minutes60) + "/" +
                     std::to_string(c.day));
        EXPECT_EQ(tooFewBars({barsOf(c.minutes30), barsOf(c.minutes60), barsOf(c.day)}), c.reason);
    }
}

}  // namespace
}  // namespace zorvik
