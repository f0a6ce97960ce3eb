/*
 * Tests TrailingAverage, the mean of one column over the span + 1 rows ending at endRow. Empty
 * cells and rows outside the table are skipped, not counted as zero; no remaining cell, a negative
 * span or an overflowing sum give nothing.
 */
#include "analysis/trailing_average.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bar_series.h"

namespace zorvik {
namespace {

TEST(TrailingAverage, AveragesOnlyTheNonEmptyCellsInsideTheTable) {
    // Closes 1 .. 80; rows 20, 25, .., 65 (ten of them) empty.
    std::vector<std::optional<double>> closes;
    for (int i = 0; i < 80; ++i) {
        closes.push_back(i + 1.0);
    }
    double gappedSum = 0.0;
    for (int i = 20; i <= 79; ++i) {
        // Empties rows 20, 25, .., 65, so the window 20..79 keeps 50 closes.
        if (i % 5 == 0 && i <= 65) {
            closes[i].reset();
        } else {
            gappedSum += i + 1.0;
        }
    }
    const BarTable bars = test::barsFromCloses(closes);

    struct Case {
        const char* name;
        int span;
        int endRow;
        std::optional<double> expected;
    };
    // Rows −57..2 keep closes 1, 2, 3, mean 2; rows 76..81 keep closes 77..80. Span 0 at empty row
    // 20 leaves no cell.
    const Case cases[] = {
        {"60 closes, 10 empty", 59, 79, gappedSum / 50.0},
        {"full window", 4, 4, 3.0},
        {"window reaching before row 0", 59, 2, 2.0},
        {"window reaching past the newest row", 5, 81, (77.0 + 78.0 + 79.0 + 80.0) / 4},
        {"only empty cells", 0, 20, std::nullopt},
        {"entirely before the table", 3, -1, std::nullopt},
        {"negative span", -1, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto mean = TrailingAverage(bars, BarColumn::Close, c.span, c.endRow);
        ASSERT_EQ(mean.has_value(), c.expected.has_value()) << c.name;
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*mean, *c.expected) << c.name;
        }
    }
}

TEST(TrailingAverage, ReadsTheRequestedColumn) {
    const BarTable bars = test::barsFromCloses({10.0, 20.0});
    // High is close + 1, so (11 + 21) / 2 = 16; volume is 1000 + row, so 1000.5.
    EXPECT_DOUBLE_EQ(*TrailingAverage(bars, BarColumn::High, 1, 1), 16.0);
    EXPECT_DOUBLE_EQ(*TrailingAverage(bars, BarColumn::Volume, 1, 1), 1000.5);
}

TEST(TrailingAverage, OverflowGivesNothing) {
    // 1e308 + 1e308 overflows to infinity.
    const BarTable bars = test::barsFromCloses({1e308, 1e308});
    EXPECT_FALSE(TrailingAverage(bars, BarColumn::Close, 1, 1));
}

}  // namespace
}  // namespace zorvik
