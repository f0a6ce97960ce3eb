/*
 * Tests how BarStore extends a stored bar series backward. mergeOlder takes a page of older bars,
 * together with the date range that was asked for. It joins the page only where the page's last
 * bar equals the oldest stored bar, and reports the outcome and the number of bars added. Whether
 * the oldest stored bar is the series' first bar is kept per symbol and period. It is set by a
 * page back to 1990 that brings nothing older, and cleared by a re-based newer reply. Further
 * tests cover ending(), which reads a stretch up to a date, and stores of earlier schemas upgraded
 * on open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

const std::string kPaged = "sh600519";

// The older-page request of a year up to dayDate(day), and the one back to 1990.
OlderPageRange yearTo(int day) {
    // The range runs from 365 days before dayDate(day) up to dayDate(day).
    return OlderPageRange{dayDate(day - 365), dayDate(day)};
}
OlderPageRange fromMarketStart(int day) {
    return OlderPageRange{DateTime{1990, 1, 1}, dayDate(day)};
}

// dayBars(start, count) counts days from 2024-01-01, and its optional third argument gives
// different bar values on the same dates. In the first case, days 10 to 14 are stored and the page
// holds days 3 to 10. Its last bar equals stored day 10, so days 3 to 9, seven bars, are added.
// The stored series becomes days 3 to 14.
TEST(Backfill, APageJoinsOnlyAtTheOldestStoredBarAndOnlyAPageBackTo1990TellsTheStart) {
    struct Case {
        const char* name;
        std::vector<BarTable> stored;  // newest replies merged first, in order
        BarTable page;
        OlderPageRange asked;
        BackfillOutcome outcome;
        int added;
        BarTable expected;
        bool start;  // whether the oldest stored bar is then the series' start
    };
    const Case cases[] = {
        {"joint equal: the older bars are added",
         {dayBars(10, 5)},
         dayBars(3, 8),
         yearTo(10),
         BackfillOutcome::Joined,
         7,
         dayBars(3, 12),
         false},
        {"joint re-based: nothing stored",
         {dayBars(10, 5, 10.0)},
         dayBars(3, 8, 20.0),
         yearTo(10),
         BackfillOutcome::Rebased,
         0,
         dayBars(10, 5, 10.0),
         false},
        {"joint differs in its volume alone",
         {dayBars(10, 5)},
         edited(dayBars(3, 8), [](BarTable& t) { t.rows.back().volume = 5.0; }),
         yearTo(10),
         BackfillOutcome::Rebased,
         0,
         dayBars(10, 5),
         false},
        {"an empty page of a year may lie in a suspension: not the start",
         {dayBars(10, 5)},
         BarTable{},
         yearTo(10),
         BackfillOutcome::NothingOlder,
         0,
         dayBars(10, 5),
         false},
        {"a page of a year with the joint bar alone: not the start",
         {dayBars(10, 5)},
         dayBars(10, 1),
         yearTo(10),
         BackfillOutcome::NothingOlder,
         0,
         dayBars(10, 5),
         false},
        {"an empty page back to 1990: the series' start",
         {dayBars(10, 5)},
         BarTable{},
         fromMarketStart(10),
         BackfillOutcome::SeriesStart,
         0,
         dayBars(10, 5),
         true},
        {"a page back to 1990 with the joint bar alone: the series' start",
         {dayBars(10, 5)},
         dayBars(10, 1),
         fromMarketStart(10),
         BackfillOutcome::SeriesStart,
         0,
         dayBars(10, 5),
         true},
        {"a page back to 1990 with older bars joins",
         {dayBars(10, 5)},
         dayBars(2, 9),
         fromMarketStart(10),
         BackfillOutcome::Joined,
         8,
         dayBars(2, 13),
         false},
        {"a page ending at a later stored bar: the service ignored the dates",
         {dayBars(10, 5)},
         dayBars(3, 10),
         yearTo(10),
         BackfillOutcome::PastJoint,
         0,
         dayBars(10, 5),
         false},
        {"the newest bars sent for a page back to 1990 are not the start",
         {dayBars(10, 5)},
         dayBars(10, 5),
         fromMarketStart(10),
         BackfillOutcome::PastJoint,
         0,
         dayBars(10, 5),
         false},
        {"a page that ends past the oldest stored bar on a date the store lacks",
         {joined(dayBars(10, 2), dayBars(13, 2))},
         dayBars(5, 8),
         yearTo(10),
         BackfillOutcome::PastJoint,
         0,
         joined(dayBars(10, 2), dayBars(13, 2)),
         false},
        {"a page that ends before the oldest stored bar",
         {dayBars(10, 5)},
         dayBars(2, 7),
         yearTo(10),
         BackfillOutcome::NoJoint,
         0,
         dayBars(10, 5),
         false},
        {"an empty page asked up to another date than the oldest stored bar",
         {dayBars(10, 5)},
         BarTable{},
         fromMarketStart(12),
         BackfillOutcome::NoJoint,
         0,
         dayBars(10, 5),
         false},
        {"nothing stored", {}, dayBars(3, 8), yearTo(10), BackfillOutcome::NoJoint, 0, BarTable{}, false},
        {"nothing stored and an empty page",
         {},
         BarTable{},
         fromMarketStart(10),
         BackfillOutcome::NoJoint,
         0,
         BarTable{},
         false},
        {"an unsound page",
         {dayBars(10, 5)},
         edited(dayBars(3, 8), [](BarTable& t) { t.rows[2].low = 0.0; }),
         yearTo(10),
         BackfillOutcome::Unsound,
         0,
         dayBars(10, 5),
         false},
        {"after a re-based newest reply the page joins the new basis",
         {dayBars(10, 5, 10.0), dayBars(12, 5, 30.0)},
         dayBars(4, 9, 30.0),
         yearTo(12),
         BackfillOutcome::Joined,
         8,
         dayBars(4, 13, 30.0),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_TRUE(store);
        // Each stored reply gets a later refresh time; after mergeOlder, lastRefreshed must still
        // be the time of the last reply.
        int second = 0;
        for (const BarTable& reply : c.stored) {
            ASSERT_EQ(store->merge(kPaged, BarPeriod::Day, reply, refreshTime(second++)).outcome,
                      MergeOutcome::Stored);
        }
        const BackfillResult result = store->mergeOlder(kPaged, BarPeriod::Day, c.page, c.asked);
        EXPECT_EQ(result.outcome, c.outcome) << result.reason;
        EXPECT_EQ(result.added, c.added);
        expectSameCells(*store->exportBars(kPaged, BarPeriod::Day), c.expected, c.name);
        EXPECT_EQ(store->reachesSeriesStart(kPaged, BarPeriod::Day), c.start);
        if (!c.stored.empty()) {
            EXPECT_EQ(store->lastRefreshed(kPaged, BarPeriod::Day), refreshTime(second - 1));
        }
        // The listing follows the page: count, oldest and newest of the bars kept.
        const auto listed = store->summary();
        ASSERT_TRUE(listed);
        if (c.expected.rows.empty()) {
            EXPECT_TRUE(listed->empty());
        } else {
            ASSERT_EQ(listed->size(), 1u);
            EXPECT_EQ((*listed)[0].bars, static_cast<int>(c.expected.rows.size()));
            // The listing's oldest and newest dates must follow the expected rows, whether a page
            // joined or not.
            EXPECT_EQ((*listed)[0].oldest, *c.expected.rows.front().date);
            EXPECT_EQ((*listed)[0].newest, *c.expected.rows.back().date);
        }
    }
}

TEST(Backfill, TheStartHoldsUntilAReBasedReplyMovesTheOldestStoredBar) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge(kPaged, BarPeriod::Day, dayBars(10, 5), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    // A week series of the same symbol is stored, to show that the start flag is kept per period.
    ASSERT_EQ(store->merge(kPaged, BarPeriod::Week, dayBars(10, 5), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    // Days 4 to 10 join stored days 10 to 14. The empty page back to 1990, asked up to day 4,
    // which is now the oldest stored bar, marks the start.
    ASSERT_EQ(store->mergeOlder(kPaged, BarPeriod::Day, dayBars(4, 7), yearTo(10)).outcome,
              BackfillOutcome::Joined);
    ASSERT_EQ(store->mergeOlder(kPaged, BarPeriod::Day, BarTable{}, fromMarketStart(4)).outcome,
              BackfillOutcome::SeriesStart);
    EXPECT_EQ(store->reachesSeriesStart(kPaged, BarPeriod::Day), true);
    EXPECT_EQ(store->reachesSeriesStart(kPaged, BarPeriod::Week), false) << "another period";
    EXPECT_EQ(store->reachesSeriesStart("sz000001", BarPeriod::Day), false) << "a series never stored";

    // Newer bars on the same basis keep the oldest stored bar: still the start.
    ASSERT_TRUE(store->merge(kPaged, BarPeriod::Day, dayBars(12, 6), refreshTime(1)).changed);
    EXPECT_EQ(store->reachesSeriesStart(kPaged, BarPeriod::Day), true);

    // A re-based reply deletes the older bars: the oldest stored bar is no
    // longer the first bar of the series, and paging must go on.
    ASSERT_TRUE(store->merge(kPaged, BarPeriod::Day, dayBars(14, 6, 40.0), refreshTime(2)).changed);
    EXPECT_EQ(store->reachesSeriesStart(kPaged, BarPeriod::Day), false);
    ASSERT_EQ(store->mergeOlder(kPaged, BarPeriod::Day, dayBars(4, 11, 40.0), yearTo(14)).outcome,
              BackfillOutcome::Joined);
    expectSameCells(*store->exportBars(kPaged, BarPeriod::Day), dayBars(4, 16, 40.0), "paged again");
}

TEST(Backfill, EndingReadsAnyStoredStretch) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    // Thirty bars are stored, days 0 to 29, and every case reads from them.
    ASSERT_EQ(store->merge(kPaged, BarPeriod::Day, dayBars(0, 30), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    struct Case {
        const char* name;
        std::optional<DateTime> end;
        int count;
        BarTable expected;
    };
    // Each case asks for up to count bars ending at end, or at the newest bar when end is empty.
    // Asking for 4 bars up to day 12 gives days 9 to 12. A bar stored at midnight counts as before
    // 23:59:59 of its day. A count of zero or less gives an empty table, which is still a value.
    const Case cases[] = {
        {"the newest bars", std::nullopt, 5, dayBars(25, 5)},
        {"up to a stored date", dayDate(12), 4, dayBars(9, 4)},
        {"up to a date after a stored bar's time of day",
         DateTime{dayDate(12).year, dayDate(12).month, dayDate(12).day, 23, 59, 59}, 2, dayBars(11, 2)},
        {"more than are stored up to the date", dayDate(2), 10, dayBars(0, 3)},
        {"before the oldest stored bar", DateTime{2023, 12, 31}, 5, BarTable{}},
        {"after the newest stored bar", DateTime{2030, 1, 1}, 3, dayBars(27, 3)},
        {"no bars asked for", dayDate(12), 0, BarTable{}},
        {"a negative count", dayDate(12), -3, BarTable{}},
    };
    for (const Case& c : cases) {
        const auto table = store->ending(kPaged, BarPeriod::Day, c.end, c.count);
        ASSERT_TRUE(table) << c.name;
        expectSameCells(*table, c.expected, c.name);
    }
}

}  // namespace
}  // namespace zorvik

namespace zorvik {
namespace {

// Stores written before the series' start was kept, made here by Python's
// own SQLite with the tables as those versions had them: version 1, and
// version 2, which lists each series' count, oldest and newest.
TEST(Backfill, StoresOfEarlierSchemasAreUpgradedAndPageOn) {
    // Each entry is SQL that goes into the Python script. Version 2 adds the listing columns and
    // fills them for the two stored bars.
    const struct {
        const char* name;
        const char* tables;
    } versions[] = {
        {"version 1", "PRAGMA user_version = 1;\n"},
        {"version 2",
         "ALTER TABLE series ADD COLUMN bar_count INTEGER NOT NULL DEFAULT 0;\n"
         "ALTER TABLE series ADD COLUMN oldest INTEGER;\n"
         "ALTER TABLE series ADD COLUMN newest INTEGER;\n"
         "UPDATE series SET bar_count = 2, oldest = 20240111000000, newest = 20240112000000;\n"
         "PRAGMA user_version = 2;\n"},
    };
    for (const auto& version : versions) {
        SCOPED_TRACE(version.name);
        TempFolder folder;
        const std::filesystem::path path = folder.path() / "bars.db";
        // The script runs with the file path as sys.argv[1]. Bar times are stored as year, month,
        // day, hour, minute and second digits, so 20240111000000 is day 10.
        const std::string script =
            std::string(
                "import sqlite3, sys\n"
                "db = sqlite3.connect(sys.argv[1])\n"
                "db.executescript('''\n"
                "CREATE TABLE series (id INTEGER PRIMARY KEY, symbol TEXT NOT NULL, period TEXT NOT NULL,\n"
                "  refreshed_at INTEGER NOT NULL, UNIQUE (symbol, period));\n"
                "CREATE TABLE bars (series_id INTEGER NOT NULL, at INTEGER NOT NULL, open REAL NOT NULL,\n"
                "  high REAL NOT NULL, low REAL NOT NULL, close REAL NOT NULL, volume REAL,\n"
                "  PRIMARY KEY (series_id, at)) WITHOUT ROWID;\n"
                "INSERT INTO series VALUES (1, 'sh600519', 'day', 1765432100);\n"
                "INSERT INTO bars VALUES (1, 20240111000000, 12.5, 14.0, 12.0, 13.25, 1010.0);\n"
                "INSERT INTO bars VALUES (1, 20240112000000, 12.75, 14.25, 12.25, 13.5, 1011.0);\n") +
            version.tables +
            "''')\n"
            "db.commit()\n";
        // A nonzero exit status fails the test and shows the script's error output.
        const ProcessResult made = runProcess({ZORVIK_PYTHON, "-c", script, path.string()});
        ASSERT_EQ(made.exitStatus, 0) << made.err;

        StoreOpening opening = BarStore::open(path);
        // The old file must open as Opened, not be replaced, so its bars are carried through the
        // upgrade.
        ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
        BarStore& store = *opening.store;
        // Days 10 and 11 after 2024-01-01 are the two stored bars.
        expectSameCells(*store.exportBars(kPaged, BarPeriod::Day), dayBars(10, 2),
                        "kept through the upgrade");
        // No earlier store kept the start flag, so the upgraded series starts out not reaching the
        // start.
        EXPECT_EQ(store.reachesSeriesStart(kPaged, BarPeriod::Day), false);
        EXPECT_EQ(store.mergeOlder(kPaged, BarPeriod::Day, dayBars(4, 7), yearTo(10)).outcome,
                  BackfillOutcome::Joined);
        EXPECT_EQ(store.mergeOlder(kPaged, BarPeriod::Day, BarTable{}, fromMarketStart(4)).outcome,
                  BackfillOutcome::SeriesStart);
        EXPECT_EQ(store.reachesSeriesStart(kPaged, BarPeriod::Day), true);
        expectSameCells(*store.exportBars(kPaged, BarPeriod::Day), dayBars(4, 8), "paged");
        const auto listed = store.summary();
        ASSERT_TRUE(listed && listed->size() == 1u);
        // After paging, days 4 to 11 are stored, 2024-01-05 to 2024-01-12, so the listing shows
        // eight bars.
        EXPECT_EQ((*listed)[0].bars, 8);
        EXPECT_EQ((*listed)[0].oldest, (DateTime{2024, 1, 5}));
        EXPECT_EQ((*listed)[0].newest, (DateTime{2024, 1, 12}));
    }
}

}  // namespace
}  // namespace zorvik
