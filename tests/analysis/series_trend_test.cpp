#include "analysis/series_trend.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/mstb.h"
#include "bar_series.h"

namespace zorvik {
namespace {

std::optional<std::uint64_t> cellBits(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return std::bit_cast<std::uint64_t>(*value);
}

// Every cell equal bit for bit, an empty cell only where the other is empty.
void expectSameTable(const TrendTable& actual, const TrendTable& expected, const std::string& label) {
    ASSERT_EQ(actual.rows.size(), expected.rows.size()) << label;
    for (std::size_t i = 0; i < actual.rows.size(); ++i) {
        const TrendRow& a = actual.rows[i];
        const TrendRow& e = expected.rows[i];
        const std::string at = label + " row " + std::to_string(i);
        EXPECT_EQ(a.date, e.date) << at;
        EXPECT_EQ(cellBits(a.open), cellBits(e.open)) << at;
        EXPECT_EQ(cellBits(a.high), cellBits(e.high)) << at;
        EXPECT_EQ(cellBits(a.low), cellBits(e.low)) << at;
        EXPECT_EQ(cellBits(a.close), cellBits(e.close)) << at;
        EXPECT_EQ(cellBits(a.volume), cellBits(e.volume)) << at;
        EXPECT_EQ(cellBits(a.ma60), cellBits(e.ma60)) << at;
        EXPECT_EQ(cellBits(a.secondaryTrend), cellBits(e.secondaryTrend)) << at;
        EXPECT_EQ(cellBits(a.mainTrend), cellBits(e.mainTrend)) << at;
        EXPECT_EQ(a.runCount, e.runCount) << at;
    }
}

// The bars of `bars` from row `first` to row `last`, both included.
BarTable stretch(const BarTable& bars, int first, int last) {
    return BarTable{{bars.rows.begin() + first, bars.rows.begin() + last + 1}};
}

BarTable walkWithGaps(std::size_t count, std::uint32_t seed) {
    auto closes = test::randomWalk(count, seed);
    // Empty closes count as 0 in the fits and are skipped by the average.
    closes[300].reset();
    closes[301].reset();
    closes[777].reset();
    return test::barsFromCloses(closes);
}

TEST(SeriesTrend, AnyShownRunEqualsMstbOverTheBarsUpToItsNewestBar) {
    const BarTable bars = walkWithGaps(1000, 20);
    const SeriesTrend trend(bars);
    struct Case {
        int newestRow;
        int barsShown;
    };
    const Case cases[] = {
        {999, 144},  // the default span draws what MSTB gives for the newest screen
        {999, 89},  {998, 144},  {750, 144}, {500, 20}, {302, 144},
        {200, 144}, {150, 144},  {144, 144},  // the oldest bar with a fit, its predecessors without
        {145, 144}, {59, 89},    {60, 89},   {30, 144}, {0, 144},
        {999, 999}, {999, 1919}, {640, 0},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.newestRow) + "/" + std::to_string(c.barsShown);
        expectSameTable(trend.shown(c.newestRow, c.barsShown),
                        MSTB(stretch(bars, 0, c.newestRow), c.barsShown), label);
    }
    // Rows outside the series give the table of no bars.
    for (int row : {-1, 1000, 5000})
        expectSameTable(trend.shown(row, 144), MSTB(BarTable{}, 144), "row outside");
    expectSameTable(SeriesTrend().shown(0, 144), MSTB(BarTable{}, 144), "no bars");
    EXPECT_TRUE(trend.shown(999, -1).rows.empty());
}

TEST(SeriesTrend, AnUpdateComputesOnlyTheBarsWhosePredecessorsChanged) {
    const BarTable all = walkWithGaps(1300, 7);
    struct Case {
        const char* name;
        BarTable before;
        BarTable after;
        int computed;
    };
    BarTable newestChanged = stretch(all, 300, 1299);
    newestChanged.rows.back().close = 1.0;
    BarTable rebased = stretch(all, 300, 1299);
    for (Bar& bar : rebased.rows) bar.close = *bar.close * 0.5;
    const Case cases[] = {
        {"the first computation", BarTable{}, stretch(all, 300, 1299), 1000},
        {"nothing changed", stretch(all, 300, 1299), stretch(all, 300, 1299), 0},
        {"newer bars added", stretch(all, 300, 1294), stretch(all, 300, 1299), 5},
        {"the newest bar changed", stretch(all, 300, 1299), newestChanged, 1},
        // 300 new bars, and the first 145 kept ones gain predecessors in their
        // reach: the oldest kept bar with all 145 closes of its reach had no
        // fit yet either, as the fits start one bar later.
        {"older bars added in front", stretch(all, 300, 1299), stretch(all, 0, 1299), 300 + 145},
        {"older in front and newer behind", stretch(all, 300, 1290), stretch(all, 0, 1299), 300 + 145 + 9},
        {"re-based prices", stretch(all, 300, 1299), rebased, 1000},
        {"the older bars deleted", stretch(all, 0, 1299), stretch(all, 300, 1299), 1000},
        {"emptied", stretch(all, 0, 1299), BarTable{}, 0},
    };
    for (const Case& c : cases) {
        SeriesTrend trend(c.before);
        EXPECT_EQ(trend.update(c.after), c.computed) << c.name;
        const int newest = static_cast<int>(c.after.rows.size()) - 1;
        for (int row : {newest, newest - 1, 200, 143, 144, 150, 10}) {
            if (row < 0 || row > newest) continue;
            expectSameTable(trend.shown(row, 144), MSTB(stretch(c.after, 0, row), 144),
                            std::string(c.name) + " at " + std::to_string(row));
        }
        // Every bar, those next to where older bars joined included.
        if (newest >= 0) expectSameTable(trend.shown(newest, newest), MSTB(c.after, newest), c.name);
    }
}

}  // namespace
}  // namespace zorvik
