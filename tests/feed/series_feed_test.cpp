#include "feed/series_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

// 2026-12-14 is a Monday; times are China Standard Time given as UTC seconds.
constexpr UnixSeconds kMondayMidnightChina = 1797177600;

constexpr UnixSeconds at(int dayOffset, int hour, int minute, int second = 0) {
    return kMondayMidnightChina + dayOffset * 86400 + hour * 3600 + minute * 60 + second;
}

const SeriesKey k30{"sh600000", BarPeriod::Minutes30};
const SeriesKey k60{"sh600000", BarPeriod::Minutes60};
const SeriesKey kDay{"sh600000", BarPeriod::Day};
const SeriesKey kOtherDay{"sz000001", BarPeriod::Day};
const SeriesKey kOtherWeek{"sz000001", BarPeriod::Week};
const SeriesKey kOtherMonth{"sz000001", BarPeriod::Month};

std::chrono::sys_seconds stamp(UnixSeconds t) {
    return std::chrono::sys_seconds{std::chrono::seconds{t}};
}

double newestClose(const BarTable& bars) {
    return bars.rows.empty() ? 0.0 : bars.rows.back().close.value_or(0.0);
}

class SeriesFeedTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::unique_ptr<BarStore> m_store = openStore(m_folder.path() / "bars.db");
};

// Downloads of views left that have not started are dropped; the view on
// screen starts its own at once, whatever still runs for views left.
TEST_F(SeriesFeedTest, AViewSwitchDropsQueuedDownloadsOfTheViewLeft) {
    SeriesFeed feed(m_store.get(), FeedOptions{.viewDownloads = 1});
    feed.showView({k30, k60, kDay});
    feed.refreshView(at(0, 10, 0), false);
    EXPECT_EQ(feed.takeDownloads(), (std::vector<SeriesKey>{k30}));
    EXPECT_EQ(feed.takeDownloads(), (std::vector<SeriesKey>{}));  // one at a time for this options
    EXPECT_TRUE(feed.downloading(k60));

    feed.showView({kOtherDay, kOtherWeek, kOtherMonth});
    feed.refreshView(at(0, 10, 0, 1), false);
    EXPECT_FALSE(feed.downloading(k60));
    EXPECT_FALSE(feed.downloading(kDay));
    EXPECT_TRUE(feed.downloading(k30));  // running: it finishes and is stored
    EXPECT_EQ(feed.takeDownloads(), (std::vector<SeriesKey>{kOtherDay}));

    // The reply of the view left is stored but is not the view's.
    const ReplyEffect late = feed.takeReply(k30, dayBars(0, 200), FetchFailure::None, at(0, 10, 0, 5));
    EXPECT_FALSE(late.onScreen);
    EXPECT_TRUE(m_store->lastRefreshed(k30.symbol, k30.period).has_value());
    EXPECT_EQ(feed.takeDownloads(), (std::vector<SeriesKey>{}));

    const ReplyEffect own = feed.takeReply(kOtherDay, dayBars(0, 200), FetchFailure::None, at(0, 10, 0, 6));
    EXPECT_TRUE(own.onScreen);
    EXPECT_TRUE(own.changed);
    EXPECT_EQ(feed.takeDownloads(), (std::vector<SeriesKey>{kOtherWeek}));
    EXPECT_EQ(feed.downloadsStarted(), 3);
}

TEST_F(SeriesFeedTest, ThreeDownloadsOfTheViewRunAtOnceByDefault) {
    SeriesFeed feed(m_store.get());
    feed.showView({k30, k60, kDay});
    feed.refreshView(at(0, 10, 0), false);
    EXPECT_EQ(feed.takeDownloads(), (std::vector<SeriesKey>{k30, k60, kDay}));
    EXPECT_TRUE(feed.viewDownloading());
    EXPECT_TRUE(feed.status().updating);
}

// Only the series of the view on screen count for the status line.
TEST_F(SeriesFeedTest, RepliesOfAViewLeftLeaveTheStatusAlone) {
    const UnixSeconds stored = at(0, 9, 59, 30);
    for (const SeriesKey& s : {kOtherDay, kOtherWeek, kOtherMonth})
        ASSERT_EQ(m_store->merge(s.symbol, s.period, dayBars(0, 200), stamp(stored)).outcome,
                  MergeOutcome::Stored);
    SeriesFeed feed(m_store.get());
    feed.showView({k30, k60, kDay});
    feed.refreshView(at(0, 10, 0), false);
    ASSERT_EQ(feed.takeDownloads().size(), 3u);
    // Refreshed 30 s ago: the second view needs no download.
    feed.showView({kOtherDay, kOtherWeek, kOtherMonth});
    feed.refreshView(at(0, 10, 0), false);
    EXPECT_TRUE(feed.takeDownloads().empty());

    const struct {
        const char* name;
        SeriesKey series;
        FetchFailure failure;
    } replies[] = {
        {"a failure", k30, FetchFailure::NoConnection},
        {"a success", k60, FetchFailure::None},
        {"a timeout", kDay, FetchFailure::TimedOut},
    };
    for (const auto& r : replies) {
        const BarTable bars = r.failure == FetchFailure::None ? dayBars(0, 200) : BarTable{};
        EXPECT_FALSE(feed.takeReply(r.series, bars, r.failure, at(0, 10, 0, 20)).onScreen) << r.name;
        const FeedStatus status = feed.status();
        EXPECT_FALSE(status.updating) << r.name;
        EXPECT_FALSE(status.failure.has_value()) << r.name;
        EXPECT_EQ(status.asOf, std::optional<UnixSeconds>(stored)) << r.name;
    }
}

TEST(SeriesFeedStatus, TheStatusSaysWhatBecameOfTheSeriesOnScreen) {
    const UnixSeconds storedDay = at(0, 9, 0);
    const UnixSeconds now = at(0, 10, 0);
    const struct {
        const char* name;
        FetchFailure failure30;
        FetchFailure failureDay;
        std::optional<FetchFailure> failure;
        std::optional<UnixSeconds> asOf;
    } cases[] = {
        {"both refreshed", FetchFailure::None, FetchFailure::None, std::nullopt, now},
        {"the day failed: as of its stored refresh", FetchFailure::None, FetchFailure::TimedOut,
         FetchFailure::TimedOut, storedDay},
        {"the 30m failed, never stored: no time", FetchFailure::NoConnection, FetchFailure::None,
         FetchFailure::NoConnection, std::nullopt},
        {"both failed: the first in panel order", FetchFailure::Unreadable, FetchFailure::TimedOut,
         FetchFailure::Unreadable, storedDay},
    };
    for (const auto& c : cases) {
        // Each case on a store holding only the day bars.
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_EQ(store->merge(kDay.symbol, kDay.period, dayBars(0, 200), stamp(storedDay)).outcome,
                  MergeOutcome::Stored);
        SeriesFeed feed(store.get());
        feed.showView({k30, kDay});
        feed.refreshView(now, true);
        ASSERT_EQ(feed.takeDownloads().size(), 2u) << c.name;
        for (const auto& [series, failure] : {std::pair{k30, c.failure30}, std::pair{kDay, c.failureDay}}) {
            const BarTable bars = failure == FetchFailure::None ? dayBars(0, 200) : BarTable{};
            EXPECT_TRUE(feed.takeReply(series, bars, failure, now).onScreen) << c.name;
        }
        const FeedStatus status = feed.status();
        EXPECT_FALSE(status.updating) << c.name;
        EXPECT_EQ(status.failure, c.failure) << c.name;
        EXPECT_EQ(status.asOf, c.asOf) << c.name;
        EXPECT_FALSE(status.notWritten) << c.name;
    }
}

// Started again within a minute of the last refresh: nothing is downloaded,
// and the status says when the bars on screen were refreshed.
TEST_F(SeriesFeedTest, AQuickRestartSaysWhenTheStoredBarsWereRefreshed) {
    const UnixSeconds refreshed = at(0, 10, 0);
    for (const SeriesKey& s : {k30, k60, kDay})
        ASSERT_EQ(m_store->merge(s.symbol, s.period, dayBars(0, 200), stamp(refreshed)).outcome,
                  MergeOutcome::Stored);
    SeriesFeed feed(m_store.get());
    feed.showView({k30, k60, kDay});
    feed.refreshView(refreshed + 30, false);
    EXPECT_TRUE(feed.takeDownloads().empty());
    const FeedStatus status = feed.status();
    EXPECT_FALSE(status.updating);
    EXPECT_FALSE(status.failure.has_value());
    EXPECT_EQ(status.asOf, std::optional<UnixSeconds>(refreshed));
    EXPECT_DOUBLE_EQ(newestClose(feed.bars(kDay)), 10.0 + 0.25 * 199 + 0.75);
}

// The view's one-minute rule agrees with refreshDue in a session, at exactly 60 s too.
TEST_F(SeriesFeedTest, ASeriesIsDownloadedAgainOnceAMinuteOld) {
    const UnixSeconds refreshed = at(0, 10, 0);
    ASSERT_EQ(m_store->merge(kDay.symbol, kDay.period, dayBars(0, 200), stamp(refreshed)).outcome,
              MergeOutcome::Stored);
    const struct {
        UnixSeconds age;
        bool force;
        std::size_t downloads;
    } cases[] = {{0, false, 0}, {59, false, 0}, {60, false, 1}, {61, false, 1}, {0, true, 1}};
    for (const auto& c : cases) {
        SeriesFeed feed(m_store.get());
        feed.showView({kDay});
        feed.refreshView(refreshed + c.age, c.force);
        EXPECT_EQ(feed.takeDownloads().size(), c.downloads) << c.age << " s, force " << c.force;
        EXPECT_EQ(refreshDue(refreshed, refreshed + c.age), c.age >= 60) << c.age << " s";
    }
}

TEST(SeriesFeedClock, TheAutomaticRefreshRunsEveryMinuteAndOnceAfterTheCloseGrace) {
    const struct {
        const char* name;
        UnixSeconds last;
        UnixSeconds now;
        bool due;
    } cases[] = {
        {"session, 59 s", at(0, 10, 0), at(0, 10, 0, 59), false},
        {"session, 60 s", at(0, 10, 0), at(0, 10, 1), true},
        {"the close itself", at(0, 14, 59), at(0, 15, 0), false},
        {"two minutes after the close", at(0, 14, 59), at(0, 15, 2), false},
        {"three minutes after the close", at(0, 14, 59), at(0, 15, 3), true},
        {"refreshed in the close's first second, later that evening", at(0, 15, 0), at(0, 20, 0), true},
        {"refreshed after the grace, later that evening", at(0, 15, 3), at(0, 20, 0), false},
        {"lunch after the morning's grace", at(0, 11, 29), at(0, 11, 35), true},
        {"started at night", at(0, 22, 0), at(0, 23, 0), false},
        {"Monday morning after a weekend asleep", at(-3, 14, 59), at(0, 9, 0), true},
    };
    for (const auto& c : cases) {
        SeriesFeed feed(nullptr);
        EXPECT_FALSE(feed.autoRefreshDue(c.now)) << c.name << ": before any refresh";
        feed.refreshView(c.last, false);
        EXPECT_EQ(feed.autoRefreshDue(c.now), c.due) << c.name;
    }
}

// A full disk: the series is drawn from the reply, not from the older stored
// bars, and the status says the disk is full; once a merge succeeds again
// (here a reply that needs no room: the bars already stored) it no longer does.
TEST(SeriesFeedFullDisk, AReplyThatCannotBeStoredIsDrawnAndSaidSo) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db", BarStoreOptions{.maxPages = 15});
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge(kDay.symbol, kDay.period, dayBars(0, 100), stamp(at(0, 9, 0))).outcome,
              MergeOutcome::Stored);
    // Other series fill the file up to its limit.
    bool full = false;
    for (int i = 0; i < 60 && !full; ++i)
        full = store
                   ->merge("sz30" + std::to_string(1000 + i), BarPeriod::Day, dayBars(0, 320),
                           stamp(at(0, 9, 0)))
                   .outcome == MergeOutcome::WriteFailed;
    ASSERT_TRUE(full);

    SeriesFeed feed(store.get());
    feed.showView({kDay});
    feed.refreshView(at(0, 10, 0), true);
    ASSERT_EQ(feed.takeDownloads().size(), 1u);
    EXPECT_DOUBLE_EQ(newestClose(feed.bars(kDay)), 10.0 + 0.25 * 99 + 0.75);
    const ReplyEffect effect = feed.takeReply(kDay, dayBars(0, 320), FetchFailure::None, at(0, 10, 0, 2));
    EXPECT_TRUE(effect.onScreen);
    EXPECT_TRUE(effect.changed);
    EXPECT_EQ(feed.bars(kDay).rows.size(), 320u);
    EXPECT_DOUBLE_EQ(newestClose(feed.bars(kDay)), 10.0 + 0.25 * 319 + 0.75);
    const FeedStatus status = feed.status();
    EXPECT_TRUE(status.notWritten);
    EXPECT_TRUE(status.diskFull);
    EXPECT_EQ(status.asOf, std::optional<UnixSeconds>(at(0, 10, 0, 2)));
    EXPECT_FALSE(status.failure.has_value());
    EXPECT_EQ(store->newest(kDay.symbol, kDay.period)->rows.size(), 100u);

    feed.refreshView(at(0, 10, 2), true);
    ASSERT_EQ(feed.takeDownloads().size(), 1u);
    feed.takeReply(kDay, dayBars(0, 100), FetchFailure::None, at(0, 10, 2));
    EXPECT_FALSE(feed.status().notWritten);
    EXPECT_FALSE(feed.status().diskFull);
    EXPECT_EQ(feed.bars(kDay).rows.size(), 100u);
}

// A service whose data lag behind the stored bars: its reply is no refresh.
// The stored bars and their refresh time stay, the status says the service
// lags, and the one-minute rule still counts the answer, so a resize does
// not ask again at once. A reply as new as the stored bars ends it.
TEST_F(SeriesFeedTest, AReplyOlderThanTheStoredBarsIsNoRefresh) {
    SeriesFeed feed(m_store.get());
    feed.showView({kDay});
    const struct {
        const char* name;
        int bars;           // dayBars(0, bars) as the reply
        UnixSeconds start;  // when its download began
        bool lagging;
        UnixSeconds asOf;
        std::size_t kept;
    } steps[] = {
        {"a reply", 120, at(0, 10, 0), false, at(0, 10, 0), 120},
        {"a lagging reply", 110, at(0, 10, 5), true, at(0, 10, 0), 120},
        {"a reply as new as the stored bars", 120, at(0, 10, 10), false, at(0, 10, 10), 120},
    };
    for (const auto& step : steps) {
        feed.refreshView(step.start, true);
        ASSERT_EQ(feed.takeDownloads().size(), 1u) << step.name;
        feed.takeReply(kDay, dayBars(0, step.bars), FetchFailure::None, step.start);
        const FeedStatus status = feed.status();
        EXPECT_EQ(status.lagging, step.lagging) << step.name;
        EXPECT_EQ(status.asOf, std::optional<UnixSeconds>(step.asOf)) << step.name;
        EXPECT_EQ(feed.bars(kDay).rows.size(), step.kept) << step.name;
        EXPECT_EQ(m_store->lastRefreshed(kDay.symbol, kDay.period), stamp(step.asOf)) << step.name;
        // Within a minute of the answer nothing is due.
        feed.refreshView(step.start + 30, false);
        EXPECT_FALSE(feed.downloading(kDay)) << step.name;
    }
}

TEST(SeriesFeedWithoutStore, RepliesAreKeptInMemoryAndFailuresKeepThem) {
    SeriesFeed feed(nullptr);
    feed.showView({kDay});
    const struct {
        const char* name;
        std::size_t replyRows;
        FetchFailure failure;
        std::size_t keptRows;
        bool changed;
    } steps[] = {
        {"a failure with nothing kept", 0, FetchFailure::NoConnection, 0, true},
        {"a sound reply", 150, FetchFailure::None, 150, true},
        {"a failure keeps it", 0, FetchFailure::TimedOut, 150, false},
        {"an unsound reply keeps it", 0, FetchFailure::None, 150, false},
    };
    UnixSeconds now = at(0, 10, 0);
    for (const auto& s : steps) {
        feed.refreshView(now, true);
        ASSERT_EQ(feed.takeDownloads().size(), 1u) << s.name;
        const BarTable reply = s.replyRows ? dayBars(0, static_cast<int>(s.replyRows)) : BarTable{};
        EXPECT_EQ(feed.takeReply(kDay, reply, s.failure, now).changed, s.changed) << s.name;
        EXPECT_EQ(feed.bars(kDay).rows.size(), s.keptRows) << s.name;
        now += 60;
    }
    EXPECT_EQ(feed.status().failure, std::optional<FetchFailure>(FetchFailure::Unreadable));
}

// Only the views shown last keep their series in memory: a series of a
// view left long ago gives its bars back and reads them again when shown.
TEST_F(SeriesFeedTest, SeriesOfViewsLeftLongAgoGiveTheirBarsBack) {
    const std::vector<std::string> symbols = {"sh600001", "sh600002", "sh600003", "sh600004"};
    for (const std::string& symbol : symbols)
        ASSERT_EQ(m_store->merge(symbol, BarPeriod::Day, dayBars(0, 200), stamp(at(0, 9, 0))).outcome,
                  MergeOutcome::Stored);
    SeriesFeed feed(m_store.get(), FeedOptions{.keptViews = 2});
    const auto day = [](const std::string& symbol) { return SeriesKey{symbol, BarPeriod::Day}; };
    const struct {
        const char* shown;
        std::vector<const char*> held;  // the series that keep their bars after it is shown
    } steps[] = {
        {"sh600001", {"sh600001"}},
        {"sh600002", {"sh600001", "sh600002"}},
        {"sh600003", {"sh600002", "sh600003"}},
        {"sh600004", {"sh600003", "sh600004"}},
        {"sh600001", {"sh600004", "sh600001"}},
    };
    for (const auto& step : steps) {
        feed.showView({day(step.shown)});
        EXPECT_EQ(feed.bars(day(step.shown)).rows.size(), 200u) << step.shown;
        for (const std::string& symbol : symbols) {
            const bool held = std::find(step.held.begin(), step.held.end(), symbol) != step.held.end();
            EXPECT_EQ(feed.holdsBars(day(symbol)), held) << "after " << step.shown << ": " << symbol;
        }
    }
}

// The bars kept for a series shown follow every reply, whether it adds a
// bar, changes the newest, re-bases the prices, or comes after another copy
// of the program re-based the stored bars: after each, what the feed gives
// equals what the store holds, and its version changed exactly when the
// bars did.
TEST_F(SeriesFeedTest, KeptBarsFollowEachReplyAsTheStoreHoldsIt) {
    auto other = openStore(m_folder.path() / "bars.db");  // a second copy of the program
    ASSERT_TRUE(other);
    SeriesFeed feed(m_store.get());
    feed.showView({kDay});
    const struct {
        const char* name;
        BarTable reply;
        std::optional<BarTable> byOtherCopy;  // merged by the other copy first
        bool versionChanges;
    } steps[] = {
        {"the first reply", dayBars(0, 400), std::nullopt, true},
        {"the same reply", dayBars(0, 400), std::nullopt, false},
        {"a new bar", dayBars(81, 320), std::nullopt, true},
        {"the newest bar changed", edited(dayBars(81, 320), [](BarTable& t) { t.rows.back().close = 99.0; }),
         std::nullopt, true},
        {"re-based prices", dayBars(100, 320, 20.0), std::nullopt, true},
        {"the same bars after the other copy re-based to them", dayBars(150, 320, 30.0),
         dayBars(120, 350, 30.0), true},
        {"a new bar after the other copy re-based", dayBars(151, 320, 40.0), dayBars(100, 370, 40.0), true},
    };
    UnixSeconds now = at(0, 10, 0);
    for (const auto& step : steps) {
        feed.bars(kDay);
        const int before = feed.barsVersion(kDay);
        if (step.byOtherCopy) {
            ASSERT_EQ(other->merge(kDay.symbol, kDay.period, *step.byOtherCopy, stamp(now - 1)).outcome,
                      MergeOutcome::Stored);
        }
        feed.refreshView(now, true);
        ASSERT_EQ(feed.takeDownloads().size(), 1u) << step.name;
        feed.takeReply(kDay, step.reply, FetchFailure::None, now);
        expectSameCells(feed.bars(kDay), *m_store->exportBars(kDay.symbol, kDay.period), step.name);
        EXPECT_EQ(feed.barsVersion(kDay) != before, step.versionChanges) << step.name;
        now += 60;
    }
}

}  // namespace
}  // namespace zorvik
