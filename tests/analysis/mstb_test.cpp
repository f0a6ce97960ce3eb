/*
 * Tests the TrendTable that MSTB builds from bars: its barsShown + 1 rows end at the newest bar,
 * rows before the first bar are wholly empty, ma60 starts at bar 60 and both trends at bar 145.
 * runCount is checked as a count of consecutive rows: rows with a positive low and no main trend
 * extend it, and a low that is not strictly above the row's main trend resets it. Further cases
 * show how an empty close and an overflowing fit affect single cells.
 */
#include "analysis/mstb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "bar_series.h"

namespace zorvik {
namespace {

// The cases cover fewer bars than rows, a shown count below, at and above the bar count, and no
// bars at all.
TEST(MSTB, RowsTakeTheNewestBarsAndDerivedValuesStartAtTheirThresholds) {
    struct Case {
        const char* name;
        std::size_t barCount;
        int barsShown;
    };
    const Case cases[] = {
        {"320 bars, 144 shown", 320, 144},
        {"100 bars, 144 shown", 100, 144},
        {"320 bars, 89 shown", 320, 89},
        {"every bar shown", 320, 319},
        {"no bars", 0, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarTable bars = test::barsFromCloses(test::randomWalk(c.barCount, 7));
        const TrendTable table = MSTB(bars, c.barsShown);
        // The row count depends on barsShown alone, even with no bars.
        ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(c.barsShown) + 1);
        const long newest = static_cast<long>(c.barCount) - 1;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TrendRow& row = table.rows[r];
            // Row r shows bar newest − barsShown + r: with 100 bars and 144 shown, row 0 is bar
            // −45 and row 45 is bar 0.
            const long s = newest - c.barsShown + static_cast<long>(r);
            SCOPED_TRACE("row " + std::to_string(r) + ", bar " + std::to_string(s));
            if (s < 0) {
                EXPECT_FALSE(row.date || row.open || row.high || row.low || row.close || row.volume ||
                             row.secondaryTrend || row.mainTrend || row.ma60);
                continue;
            }
            const Bar& bar = bars.rows[s];
            EXPECT_EQ(row.date, bar.date);
            EXPECT_EQ(row.open, bar.open);
            EXPECT_EQ(row.high, bar.high);
            EXPECT_EQ(row.low, bar.low);
            EXPECT_EQ(row.close, bar.close);
            EXPECT_EQ(row.volume, bar.volume);
            // The first average appears at bar 60, one bar after the first full 60-close window at
            // bar 59.
            EXPECT_EQ(row.ma60.has_value(), s >= 60);
            if (row.ma60) {
                double sum = 0.0;
                for (long k = s - 59; k <= s; ++k) {
                    sum += *bars.rows[k].close;
                }
                // Relative tolerance, since the summation order may differ from this loop.
                EXPECT_NEAR(*row.ma60, sum / 60.0, 1e-9 * *row.ma60);
            }
            // Both trends start at bar 145, one bar after the first full 145-close window at bar
            // 144.
            EXPECT_EQ(row.secondaryTrend.has_value(), s >= 145);
            EXPECT_EQ(row.mainTrend.has_value(), s >= 145);
        }
    }
}

TEST(MSTB, NegativeBarsShownGivesNoRows) {
    // The barsShown + 1 rule does not hold for a negative count; no rows are made at all.
    EXPECT_TRUE(MSTB(test::barsFromCloses(test::randomWalk(10, 1)), -5).rows.empty());
}

TEST(MSTB, RunCountCountsPositiveLowsOverMissingTrends) {
    const TrendTable table = MSTB(test::barsFromCloses(test::randomWalk(100, 3)), 144);
    // With 100 bars, rows 0..44 are before bar 0 and count 0; row 45 (bar 0) counts 1, and with
    // positive lows and no trend yet each later row adds one, so row r counts r − 44.
    for (int r = 0; r < 145; ++r) {
        EXPECT_EQ(table.rows[r].runCount, r < 45 ? 0 : r - 44) << "row " << r;
    }
}

TEST(MSTB, RunCountNeedsTheLowStrictlyAboveTheMainTrend) {
    // Lows far above the closes keep the run going; the low of one row is then
    // set against that row's main trend (the fits read closes only).
    std::vector<std::optional<double>> closes = test::randomWalk(320, 11);
    BarTable bars = test::barsFromCloses(closes);
    for (Bar& bar : bars.rows) {
        // Lows far above the closes stay above every fitted trend, so the run is never broken
        // apart from the probe row.
        bar.low = *bar.close + 100.0;
    }
    // With 320 bars and 144 shown, row r is bar 175 + r.
    const int probe = 100;  // row of bar 275
    // The trend is read before any low changes; the check further on confirms that changing a low
    // leaves it unchanged.
    const double trend = *MSTB(bars, 144).rows[probe].mainTrend;

    struct Case {
        const char* name;
        double low;
        int expectedAtProbe;
    };
    // Equal or lower resets the probe row to 0; just above extends the run to 101.
    const Case cases[] = {
        {"equal", trend, 0},
        {"just below", std::nextafter(trend, -INFINITY), 0},
        {"just above", std::nextafter(trend, INFINITY), probe + 1},
    };
    for (const Case& c : cases) {
        bars.rows[275].low = c.low;
        const TrendTable table = MSTB(bars, 144);
        EXPECT_EQ(*table.rows[probe].mainTrend, trend) << c.name;
        // The run from row 0 reaches 100 by row 99, whatever the probe row's low.
        EXPECT_EQ(table.rows[probe - 1].runCount, probe) << c.name;
        EXPECT_EQ(table.rows[probe].runCount, c.expectedAtProbe) << c.name;
        // The next row continues from the probe row's count, so after a reset it counts 1.
        EXPECT_EQ(table.rows[probe + 1].runCount, c.expectedAtProbe + 1) << c.name;
    }
}

TEST(MSTB, EmptyNewestCloseIsSkippedByTheAverageButPullsTheFitsDown) {
    std::vector<std::optional<double>> closes(320, 10.0);
    const TrendTable full = MSTB(test::barsFromCloses(closes), 144);
    // Only bar 319, the newest and row 144, loses its close.
    closes[319].reset();
    const TrendTable gapped = MSTB(test::barsFromCloses(closes), 144);

    const TrendRow& before = full.rows[144];
    const TrendRow& after = gapped.rows[144];
    EXPECT_NEAR(*before.secondaryTrend, 10.0, 1e-10);
    EXPECT_NEAR(*before.mainTrend, 10.0, 1e-10);
    // The fits count the empty close as 0, which pulls their end point below 9; the average skips
    // it and keeps 10 over the other closes.
    EXPECT_LT(*after.secondaryTrend, 9.0);
    EXPECT_LT(*after.mainTrend, 9.0);
    EXPECT_DOUBLE_EQ(*after.ma60, 10.0);
    EXPECT_FALSE(after.close);
}

TEST(MSTB, FailedFitLeavesOnlyItsCellsEmpty) {
    // x^5·close overflows in every fit; the average of 60 such closes does not.
    const BarTable bars = test::barsFromCloses(std::vector<std::optional<double>>(320, 1e300));
    const TrendTable table = MSTB(bars, 144);
    for (const TrendRow& row : table.rows) {
        EXPECT_FALSE(row.secondaryTrend);
        EXPECT_FALSE(row.mainTrend);
        ASSERT_TRUE(row.ma60);
        EXPECT_NEAR(*row.ma60, 1e300, 1e288);
    }
    EXPECT_EQ(table.rows.back().runCount, 145);
}

}  // namespace
}  // namespace zorvik
