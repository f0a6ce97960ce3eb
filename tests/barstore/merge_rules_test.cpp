/*
 * Checks the rules BarStore::merge applies to one reply of bars for a symbol and period: which
 * stored bars it keeps, replaces or deletes, when it reports a change, and when it stores nothing.
 * Each case opens its own store in a temporary folder, merges any earlier tables, then the reply,
 * and compares the outcome, the changed flag, the last refresh time and the exported bars.
 * dayBars(first, count, base) builds the tables; edited and joined derive variants from them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

// Every case merges into this symbol unless another is named.
const std::string kSymbol = "sh600519";

TEST(MergeRules, ASoundReplyReplacesItsRangeAndKeepsOlderBarsOnlyOnTheSameBase) {
    struct Case {
        const char* name;
        std::vector<BarTable> before;  // merged first, in order
        BarTable reply;
        BarTable expected;
        // The expected result.changed: false when the reply only repeats bars already stored.
        bool changed;
    };
    // The reply's oldest bar is compared with the stored bar of the same date. If every cell
    // matches, an empty volume matching only an empty one, the older stored bars stay. Otherwise
    // every older bar goes. For example, stored days 0-7 at base 10 and a reply of days 3-8 at
    // base 20 leave days 3-8 alone. Inside its range the reply replaces what is stored: in the
    // later-date case, stored day 6 falls in the reply's days 2-7 and is dropped for the reply's
    // day 7.
    const Case cases[] = {
        {"into an empty store", {}, dayBars(0, 5), dayBars(0, 5), true},
        {"the same reply again", {dayBars(0, 5)}, dayBars(0, 5), dayBars(0, 5), false},
        {"newer bars extend the stored ones", {dayBars(0, 5)}, dayBars(2, 6), dayBars(0, 8), true},
        {"a reply that agrees up to the newest stored bar",
         {dayBars(0, 8)},
         dayBars(3, 5),
         dayBars(0, 8),
         false},
        {"the newest bar's values change",
         {dayBars(0, 5)},
         edited(dayBars(1, 4), [](BarTable& t) { t.rows.back().close = 99.5; }),
         edited(dayBars(0, 5), [](BarTable& t) { t.rows.back().close = 99.5; }),
         true},
        {"the newest bar moves to a later date (a week or month still open)",
         {joined(dayBars(0, 5), dayBars(6, 1, 50.0))},
         joined(dayBars(2, 3), dayBars(7, 1, 60.0)),
         joined(dayBars(0, 5), dayBars(7, 1, 60.0)),
         true},
        {"a bar inside the range changes while the oldest agrees",
         {dayBars(0, 8)},
         edited(dayBars(3, 5), [](BarTable& t) { t.rows[2].low = 0.5; }),
         edited(dayBars(0, 8), [](BarTable& t) { t.rows[5].low = 0.5; }),
         true},
        {"re-based prices: older bars are deleted",
         {dayBars(0, 8, 10.0)},
         dayBars(3, 6, 20.0),
         dayBars(3, 6, 20.0),
         true},
        {"the oldest bar differs in its volume alone",
         {dayBars(0, 8)},
         edited(dayBars(3, 6), [](BarTable& t) { t.rows[0].volume = 7.0; }),
         edited(dayBars(3, 6), [](BarTable& t) { t.rows[0].volume = 7.0; }),
         true},
        {"an empty volume is not a volume of 0",
         {edited(dayBars(0, 8), [](BarTable& t) { t.rows[3].volume.reset(); })},
         edited(dayBars(3, 6), [](BarTable& t) { t.rows[0].volume = 0.0; }),
         edited(dayBars(3, 6), [](BarTable& t) { t.rows[0].volume = 0.0; }),
         true},
        {"empty volumes on both sides agree",
         {edited(dayBars(0, 8), [](BarTable& t) { t.rows[3].volume.reset(); })},
         edited(dayBars(3, 6), [](BarTable& t) { t.rows[0].volume.reset(); }),
         edited(dayBars(0, 9), [](BarTable& t) { t.rows[3].volume.reset(); }),
         true},
        {"no stored bar of the reply's oldest date: older bars are deleted",
         {dayBars(0, 5)},
         dayBars(7, 3),
         dayBars(7, 3),
         true},
        {"a history re-based twice",
         {dayBars(0, 8, 10.0), dayBars(2, 8, 30.0)},
         joined(dayBars(4, 6, 30.0), dayBars(10, 2, 30.0)),
         dayBars(2, 10, 30.0),
         true},
    };
    // A fresh file per case, so no case sees another's bars.
    for (const Case& c : cases) {
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_TRUE(store) << c.name;
        // Earlier merges get refresh seconds 0, 1, ..., all before the reply's 100, so the reply
        // is never treated as an earlier download.
        int second = 0;
        for (const BarTable& before : c.before) {
            ASSERT_EQ(store->merge(kSymbol, BarPeriod::Day, before, refreshTime(second++)).outcome,
                      MergeOutcome::Stored)
                << c.name;
        }
        const MergeResult result = store->merge(kSymbol, BarPeriod::Day, c.reply, refreshTime(100));
        EXPECT_EQ(result.outcome, MergeOutcome::Stored) << c.name << ": " << result.reason;
        EXPECT_EQ(result.changed, c.changed) << c.name;
        // The refresh time moves to 100 even when the reply changed nothing.
        EXPECT_EQ(store->lastRefreshed(kSymbol, BarPeriod::Day), refreshTime(100)) << c.name;
        const auto stored = store->exportBars(kSymbol, BarPeriod::Day);
        ASSERT_TRUE(stored) << c.name;
        expectSameCells(*stored, c.expected, c.name);
    }
}

// A lagging mirror, or a second copy merging an earlier download after a
// later one: a reply whose newest bar is older than the newest stored bar
// stores nothing and deletes nothing.
TEST(MergeRules, AnOlderReplyStoresNothingAndDeletesNothing) {
    // In each case the reply's newest bar is before the stored newest. For example, one bar short
    // means stored days 0-7 and a reply ending on day 6, whether or not its bars agree with the
    // stored ones.
    const struct {
        const char* name;
        BarTable stored;
        BarTable reply;
    } cases[] = {
        {"inside the stored range, agreeing with it", dayBars(0, 8), dayBars(2, 4)},
        {"inside the stored range, re-based", dayBars(0, 8), dayBars(2, 4, 20.0)},
        {"older than everything stored", dayBars(5, 5), dayBars(0, 3)},
        {"one bar short of the newest", dayBars(0, 8), dayBars(0, 7)},
        {"with a bar the store does not hold", dayBars(0, 8),
         edited(dayBars(2, 4), [](BarTable& t) { t.rows[1].close = 77.0; })},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_TRUE(store) << c.name;
        ASSERT_EQ(store->merge(kSymbol, BarPeriod::Day, c.stored, refreshTime(0)).outcome,
                  MergeOutcome::Stored);
        const MergeResult result = store->merge(kSymbol, BarPeriod::Day, c.reply, refreshTime(100));
        EXPECT_EQ(result.outcome, MergeOutcome::OlderThanStored) << c.name;
        EXPECT_FALSE(result.changed) << c.name;
        // An older reply does not count as a refresh: the time stays at 0.
        EXPECT_EQ(store->lastRefreshed(kSymbol, BarPeriod::Day), refreshTime(0)) << c.name;
        expectSameCells(*store->exportBars(kSymbol, BarPeriod::Day), c.stored, c.name);
    }
}

// Two copies of the program download the same series; the one whose
// download started later may merge first. The newest bar may still be
// forming, so of two replies ending on the same bar the later download's
// prices stay, whichever is merged last.
TEST(MergeRules, AnEarlierDownloadOfTheSameNewestBarKeepsTheLaterOne) {
    // dayBars(0, 8) with the close of day 7, the newest bar, set to 99; merged first at refresh
    // time 50.
    const BarTable later = edited(dayBars(0, 8), [](BarTable& t) { t.rows[7].close = 99.0; });
    // For the same newest bar, the download that started later wins. At 40 the stored 99 close
    // stays and the refresh stays at 50. At 50 or 60 the reply is stored. A reply with a newer
    // bar, day 8, is stored even from an earlier download, and the refresh time then goes back to
    // 40.
    const struct {
        const char* name;
        BarTable reply;
        int started;  // refreshTime of the reply's download; the stored one's is 50
        MergeOutcome outcome;
        BarTable expected;
        int refreshed;
    } cases[] = {
        {"an earlier download", dayBars(0, 8), 40, MergeOutcome::LaterDownloadStored, later, 50},
        {"a download started the same second", dayBars(0, 8), 50, MergeOutcome::Stored, dayBars(0, 8), 50},
        {"a later download", dayBars(0, 8), 60, MergeOutcome::Stored, dayBars(0, 8), 60},
        {"an earlier download with a newer bar", dayBars(0, 9), 40, MergeOutcome::Stored, dayBars(0, 9), 40},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_TRUE(store) << c.name;
        ASSERT_EQ(store->merge(kSymbol, BarPeriod::Day, later, refreshTime(50)).outcome,
                  MergeOutcome::Stored);
        const MergeResult result = store->merge(kSymbol, BarPeriod::Day, c.reply, refreshTime(c.started));
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        expectSameCells(*store->exportBars(kSymbol, BarPeriod::Day), c.expected, c.name);
        EXPECT_EQ(store->lastRefreshed(kSymbol, BarPeriod::Day), refreshTime(c.refreshed)) << c.name;
    }
}

// A reply holding a bar dated after the moment it could exist (a clock gone
// wrong at the service) stores nothing; the replies after it are stored as
// ever, so the series never stops at that date.
TEST(MergeRules, ABarDatedInTheFutureStoresNothingAndTheSeriesGoesOn) {
    TempFolder folder;
    // 2024-03-01 12:00 in Beijing: day 60 of dayBars.
    const auto now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{4};
    // The clock fixes "now" for the store, so a bar dated after it can be refused.
    auto store = openStore(folder.path() / "bars.db",
                           BarStoreOptions{.clock = [now] { return std::chrono::sys_seconds{now}; }});
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge(kSymbol, BarPeriod::Day, dayBars(0, 40), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    // Days 0-40 followed by one bar dated in 2027.
    BarTable stray = dayBars(0, 41);
    stray.rows.push_back(Bar{DateTime{2027, 6, 1}, 10.0, 11.0, 9.0, 10.5, 100.0});
    // Stored days 0-39. The stray reply leaves day 39 newest. Then day 44 and day 60 (today) are
    // stored, and a reply ending on day 61 is refused.
    const struct {
        const char* name;
        BarTable reply;
        MergeOutcome outcome;
        int newestDay;
    } steps[] = {
        {"a reply ending on 2027-06-01", stray, MergeOutcome::Unsound, 39},
        {"the next reply", dayBars(0, 45), MergeOutcome::Stored, 44},
        {"a reply ending today", dayBars(0, 61), MergeOutcome::Stored, 60},
        {"a reply ending tomorrow", dayBars(0, 62), MergeOutcome::Unsound, 60},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(store->merge(kSymbol, BarPeriod::Day, step.reply, refreshTime(1)).outcome, step.outcome)
            << step.name;
        // The newest stored bar shows whether the step stored anything.
        EXPECT_EQ(store->exportBars(kSymbol, BarPeriod::Day)->rows.back().date, dayDate(step.newestDay))
            << step.name;
    }
}

// Merges of one symbol and period touch no other series' bars or refresh times.
TEST(MergeRules, OtherSymbolsAndPeriodsAreLeftAlone) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 5), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Week, dayBars(0, 5, 40.0), refreshTime(1)).outcome,
              MergeOutcome::Stored);
    ASSERT_EQ(store->merge("sz000001", BarPeriod::Day, dayBars(0, 5, 50.0), refreshTime(2)).outcome,
              MergeOutcome::Stored);
    // A re-based reply for one series deletes older bars of that series only.
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(3, 4, 20.0), refreshTime(3)).outcome,
              MergeOutcome::Stored);
    expectSameCells(*store->exportBars("sh600519", BarPeriod::Day), dayBars(3, 4, 20.0), "re-based series");
    expectSameCells(*store->exportBars("sh600519", BarPeriod::Week), dayBars(0, 5, 40.0), "other period");
    expectSameCells(*store->exportBars("sz000001", BarPeriod::Day), dayBars(0, 5, 50.0), "other symbol");
    EXPECT_EQ(store->lastRefreshed("sh600519", BarPeriod::Week), refreshTime(1));
    EXPECT_EQ(store->lastRefreshed("sz000001", BarPeriod::Day), refreshTime(2));
    // Nothing was merged for this pair, so it has no refresh time.
    EXPECT_FALSE(store->lastRefreshed("sz000001", BarPeriod::Week));
}

// Replies that fail to parse, or parse into bars with a zero price, non-rising dates or a missing
// date, are refused before anything is written.
TEST(MergeRules, AnUnsoundReplyStoresNothingAndKeepsTheRefreshTime) {
    const std::string html = fixtureBytes("html_404_gbk.txt");
    struct Case {
        const char* name;
        BarTable reply;
    };
    const Case cases[] = {
        {"an empty reply", BarTable{}},
        {"minute reply: null", parseMinuteBars(fixtureBytes("sina_null.txt"))},
        {"minute reply: an error page", parseMinuteBars(html)},
        {"day reply: an error page", parseDayBars(html)},
        {"day reply: an unknown symbol", parseDayBars(fixtureBytes("tencent_unknown.txt"))},
        {"bars that parse but hold a price of 0",
         edited(dayBars(3, 5), [](BarTable& t) { t.rows[4].open = 0.0; })},
        {"bars whose dates do not rise",
         edited(dayBars(3, 5), [](BarTable& t) { t.rows[4].date = dayDate(3); })},
        {"a bar without a date", edited(dayBars(3, 5), [](BarTable& t) { t.rows[0].date.reset(); })},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_TRUE(store) << c.name;
        ASSERT_EQ(store->merge(kSymbol, BarPeriod::Day, dayBars(0, 6), refreshTime(1)).outcome,
                  MergeOutcome::Stored);
        // Each reply goes both to a series with stored bars and to a symbol with none; neither may
        // store or create anything.
        for (const char* symbol : {kSymbol.c_str(), "sz000002"}) {
            const MergeResult result = store->merge(symbol, BarPeriod::Day, c.reply, refreshTime(2));
            EXPECT_EQ(result.outcome, MergeOutcome::Unsound) << c.name << " " << symbol;
            EXPECT_FALSE(result.changed) << c.name << " " << symbol;
        }
        expectSameCells(*store->exportBars(kSymbol, BarPeriod::Day), dayBars(0, 6), c.name);
        EXPECT_EQ(store->lastRefreshed(kSymbol, BarPeriod::Day), refreshTime(1)) << c.name;
        EXPECT_FALSE(store->lastRefreshed("sz000002", BarPeriod::Day)) << c.name;
        // One series listed: the refused replies created no entry for sz000002.
        EXPECT_EQ(store->summary()->size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace zorvik
