/*
 * Checks that what merge stores comes back through newest, exportBars and summary unchanged, down
 * to every bit of each double. Fixture replies are parsed by the program's own readers and merged
 * into a store. Each is compared cell by cell with expectSameCells, and compared again after the
 * store is closed and reopened. Further tests cover extreme doubles, an empty volume, series never
 * stored, a limit of zero rows, and the order and fields of the series summary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

// Ties a fixture file to the symbol and period it is stored under; minuteBars chooses the parser
// that reads it.
struct FixtureReply {
    const char* file;
    const char* symbol;
    BarPeriod period;
    bool minuteBars;
};

// Each fixture parses to 320 bars, which the test asserts before merging.
const FixtureReply kFixtureReplies[] = {
    {"sina_minute_sh000001_30.txt", "sh000001", BarPeriod::Minutes30, true},
    {"tencent_day_sh600519.txt", "sh600519", BarPeriod::Day, false},
    {"tencent_day_sh000001.txt", "sh000001", BarPeriod::Day, false},
};

// Parses the fixture afresh on each call, so the table compared after reopening owes nothing to
// what the store returned.
BarTable readerTable(const FixtureReply& reply) {
    const std::string text = fixtureBytes(reply.file);
    return reply.minuteBars ? parseMinuteBars(text) : parseDayBars(text);
}

// Copies the last count rows, or every row when count exceeds the size; std::min keeps the start
// iterator from going before begin. With 320 rows and a count of 100, it keeps rows 220 to 319.
BarTable newestRows(const BarTable& table, std::size_t count) {
    BarTable newest;
    newest.rows.assign(table.rows.end() - static_cast<std::ptrdiff_t>(std::min(count, table.rows.size())),
                       table.rows.end());
    return newest;
}

// The panel drawn from the store gets exactly the table the reader gave, also
// after the program has ended and started again.
TEST(RoundTrip, StoredRepliesComeBackAsTheReadersTablesBitForBit) {
    TempFolder folder;
    const auto path = folder.path() / "bars.db";
    {
        // This store is destroyed at the end of the block, so the second store reads only what
        // reached the file.
        auto store = openStore(path);
        ASSERT_TRUE(store);
        for (const FixtureReply& reply : kFixtureReplies) {
            const BarTable table = readerTable(reply);
            ASSERT_EQ(table.rows.size(), 320u) << reply.file;
            // Each fixture is a new series, so every merge must come back Stored.
            const MergeResult result = store->merge(reply.symbol, reply.period, table, refreshTime(0));
            ASSERT_EQ(result.outcome, MergeOutcome::Stored) << reply.file << ": " << result.reason;
            expectSameCells(*store->newest(reply.symbol, reply.period), table, reply.file);
        }
    }
    auto store = openStore(path);
    ASSERT_TRUE(store);
    for (const FixtureReply& reply : kFixtureReplies) {
        const BarTable table = readerTable(reply);
        const std::string label = std::string(reply.file) + " after reopening";
        expectSameCells(*store->newest(reply.symbol, reply.period), table, label);
        // A limit of 100 must give the newest 100 rows in their order.
        expectSameCells(*store->newest(reply.symbol, reply.period, 100), newestRows(table, 100),
                        label + ", 100");
        expectSameCells(*store->exportBars(reply.symbol, reply.period), table, label + ", export");
    }
}

// Each case is stored under its own name as the symbol, with period Week. The test expects such
// names to be Stored too.
TEST(RoundTrip, UnusualNumbersComeBackBitForBit) {
    struct Case {
        const char* name;
        double price;
        std::optional<double> volume;
    };
    // Values a store could alter if it kept numbers as integers or decimals: a whole 3000.0, 0.1 +
    // 0.2 (which is not exactly 0.3), the smallest subnormal, the largest finite double, and 1e19,
    // which is past the 64-bit integer range. The literal 9007199254740993.0 is 2^53 + 1, which a
    // double cannot hold, so it becomes 2^53. The nextafter values differ from their neighbours
    // only in the last mantissa bit.
    const Case cases[] = {
        {"a whole number, which the database may keep as an integer", 3000.0, 13363187.0},
        {"a sum that is not the decimal it looks like", 0.1 + 0.2, 0.0},
        {"the smallest subnormal", std::numeric_limits<double>::denorm_min(), 1.0},
        {"the largest finite double", std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
        {"a whole number beyond 64-bit integers", 1e19, 9007199254740993.0},
        {"the last bit of the mantissa", std::nextafter(3219.448, 4000.0), std::nextafter(1e6, 0.0)},
        {"an empty volume", 71.761, std::nullopt},
    };
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    for (const Case& c : cases) {
        BarTable table;
        // Two bars on dayDate(0) and dayDate(1), with equal prices and dates that rise.
        for (int day = 0; day < 2; ++day)
            table.rows.push_back(Bar{dayDate(day), c.price, c.price, c.price, c.price, c.volume});
        ASSERT_EQ(store->merge(c.name, BarPeriod::Week, table, refreshTime(0)).outcome, MergeOutcome::Stored)
            << c.name;
        expectSameCells(*store->newest(c.name, BarPeriod::Week), table, c.name);
    }
}

// A series never merged reads as an empty table rather than a failure. sh600519 Week shares its
// symbol with the stored series, and sz000001 Day shares its period.
TEST(RoundTrip, NothingStoredReadsAsAnEmptyTable) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 3), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    for (auto [symbol, period] :
         {std::pair{"sh600519", BarPeriod::Week}, std::pair{"sz000001", BarPeriod::Day}}) {
        const auto newest = store->newest(symbol, period);
        ASSERT_TRUE(newest) << store->lastFailure();
        EXPECT_TRUE(newest->rows.empty());
        EXPECT_TRUE(store->exportBars(symbol, period)->rows.empty());
    }
    // A limit of zero rows gives an empty table even though this series holds three bars.
    EXPECT_TRUE(store->newest("sh600519", BarPeriod::Day, 0)->rows.empty());
}

TEST(RoundTrip, TheSummaryListsEverySeries) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    // An empty store still gives a summary, and the summary is empty.
    EXPECT_TRUE(store->summary()->empty());
    ASSERT_EQ(store->merge("sz000001", BarPeriod::Month, dayBars(0, 3), refreshTime(5)).outcome,
              MergeOutcome::Stored);
    // dayBars(10, 40) gives 40 bars on days 10 through 49, which are the oldest and newest days
    // expected below.
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(10, 40), refreshTime(7)).outcome,
              MergeOutcome::Stored);
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Minutes5, dayBars(1, 2), refreshTime(9)).outcome,
              MergeOutcome::Stored);
    const auto summary = store->summary();
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->size(), 3u);
    struct Expected {
        const char* symbol;
        BarPeriod period;
        int bars;
        int oldestDay, newestDay;
        int refreshed;
    };
    // Expected in order of symbol and then period, with Minutes5 ahead of Day, and not in the
    // order the series were merged.
    const Expected expected[] = {
        {"sh600519", BarPeriod::Minutes5, 2, 1, 2, 9},
        {"sh600519", BarPeriod::Day, 40, 10, 49, 7},
        {"sz000001", BarPeriod::Month, 3, 0, 2, 5},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const SeriesSummary& s = (*summary)[i];
        EXPECT_EQ(s.symbol, expected[i].symbol) << i;
        EXPECT_EQ(s.period, expected[i].period) << i;
        EXPECT_EQ(s.bars, expected[i].bars) << i;
        EXPECT_EQ(s.oldest, dayDate(expected[i].oldestDay)) << i;
        EXPECT_EQ(s.newest, dayDate(expected[i].newestDay)) << i;
        EXPECT_EQ(s.refreshedAt, refreshTime(expected[i].refreshed)) << i;
    }
}

}  // namespace
}  // namespace zorvik
