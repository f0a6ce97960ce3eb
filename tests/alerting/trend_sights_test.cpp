#include "alerting/trend_sights.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "alerts/alert_book.h"

namespace zorvik {
namespace {

// 2026-12-14 (a Monday) 00:00 China time.
constexpr UnixSeconds kMondayMidnight = 1'797'177'600;

UnixSeconds mondayAt(int hour, int minute) {
    return kMondayMidnight + hour * 3600 + minute * 60;
}

// The stamps the services give a period's bars on one trading day.
std::vector<std::pair<int, int>> stampsOfDay(AlertPeriod period) {
    switch (period) {
        case AlertPeriod::Minutes30:
            return {{10, 0}, {10, 30}, {11, 0}, {11, 30}, {13, 30}, {14, 0}, {14, 30}, {15, 0}};
        case AlertPeriod::Minutes60:
            return {{10, 30}, {11, 30}, {14, 0}, {15, 0}};
        case AlertPeriod::Day:
            break;
    }
    return {{0, 0}};
}

// The `count` bars of trading days up to and including the stamp `last`,
// bar i (0 = oldest) closing at close(i); open, high and low around it.
BarTable barsUpTo(AlertPeriod period, int count, DateTime last, const std::function<double(int)>& close) {
    using namespace std::chrono;
    std::vector<DateTime> stamps;
    for (sys_days day = sys_days{2025y / January / 1};; day += days{1}) {
        if (weekday{day}.c_encoding() == 0 || weekday{day}.c_encoding() == 6) continue;
        const year_month_day date{day};
        bool past = false;
        for (auto [hour, minute] : stampsOfDay(period)) {
            const DateTime stamp{static_cast<int>(date.year()),
                                 static_cast<int>(unsigned(date.month())),
                                 static_cast<int>(unsigned(date.day())),
                                 hour,
                                 minute,
                                 0};
            if (stamp > last) {
                past = true;
                break;
            }
            stamps.push_back(stamp);
        }
        if (past) break;
    }
    BarTable bars;
    stamps.erase(stamps.begin(), stamps.end() - count);
    for (int i = 0; i < count; ++i) {
        const double c = close(i);
        bars.rows.push_back(Bar{stamps[i], c, c + 0.1, c - 0.1, c, 1000});
    }
    return bars;
}

double rising(int i) {
    return 10 + 0.05 * i;
}

double falling(int i) {
    return 40 - 0.05 * i;
}

// Rising closes up to the last completed bar, then a still-forming bar that
// crashes: the sights are those of the completed bar, dated by it.
TEST(TrendSights, AStillFormingBarNeverCounts) {
    struct Case {
        const char* what;
        AlertPeriod period;
        DateTime forming;
        DateTime completed;
        UnixSeconds now;
    };
    const std::vector<Case> cases = {
        {"30 minutes",
         AlertPeriod::Minutes30,
         {2026, 12, 14, 11, 0, 0},
         {2026, 12, 14, 10, 30, 0},
         mondayAt(10, 45)},
        {"60 minutes",
         AlertPeriod::Minutes60,
         {2026, 12, 14, 11, 30, 0},
         {2026, 12, 14, 10, 30, 0},
         mondayAt(11, 0)},
        {"day, during trading",
         AlertPeriod::Day,
         {2026, 12, 14, 0, 0, 0},
         {2026, 12, 11, 0, 0, 0},
         mondayAt(14, 0)},
    };
    for (const Case& c : cases) {
        BarTable bars = barsUpTo(c.period, 200, c.forming, [](int i) { return i == 199 ? 2.0 : rising(i); });
        const std::vector<TrendSight> sights = periodTrendSights(bars, c.period, c.now);
        const std::vector<TrendSight> expected = {{TrendSubject::Main, c.period, 1, c.completed},
                                                  {TrendSubject::Secondary, c.period, 1, c.completed}};
        EXPECT_EQ(sights, expected) << c.what;
    }
}

TEST(TrendSights, TooFewCompletedBarsGiveNoSight) {
    const BarTable bars = barsUpTo(AlertPeriod::Day, 140, {2026, 12, 11, 0, 0, 0}, rising);
    EXPECT_TRUE(periodTrendSights(bars, AlertPeriod::Day, mondayAt(9, 0)).empty());
    EXPECT_TRUE(periodTrendSights(BarTable{}, AlertPeriod::Day, mondayAt(9, 0)).empty());
}

// A trend alert sees the crash only once its bar has completed, and then
// fires once.
TEST(TrendSights, ATurnFiresWhenItsBarCompletesAndOnlyThen) {
    std::vector<AlertEvent> stored;
    AlertBook book({}, [&](AlertChange& change) {
        for (Alert& alert : change.added) alert.id = 1;
        stored.insert(stored.end(), change.events.begin(), change.events.end());
        return true;
    });
    AlertPeriods thirty{0};
    thirty.set(AlertPeriod::Minutes30, true);
    TrendSubjects main{0};
    main.set(TrendSubject::Main, true);
    ASSERT_TRUE(book.addTrend("sh600000", "浦发银行", thirty, main, mondayAt(10, 0)).done);
    const DateTime crashBar{2026, 12, 14, 11, 0, 0};
    const BarTable bars =
        barsUpTo(AlertPeriod::Minutes30, 200, crashBar, [](int i) { return i == 199 ? 2.0 : rising(i); });
    for (UnixSeconds now : {mondayAt(10, 40), mondayAt(10, 50), mondayAt(11, 2)})
        EXPECT_TRUE(
            book.observeTrend("sh600000", periodTrendSights(bars, AlertPeriod::Minutes30, now), {}, now)
                .empty())
            << "the crash is still forming at " << now;
    const std::vector<AlertEvent> fired =
        book.observeTrend("sh600000", periodTrendSights(bars, AlertPeriod::Minutes30, mondayAt(11, 3)),
                          {2.0, 0, 0}, mondayAt(11, 3));
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].direction, -1);
    EXPECT_EQ(fired[0].observedAt, crashBar);
    EXPECT_TRUE(book.observeTrend("sh600000",
                                  periodTrendSights(bars, AlertPeriod::Minutes30, mondayAt(11, 20)),
                                  {2.0, 0, 0}, mondayAt(11, 20))
                    .empty());
    EXPECT_EQ(stored.size(), 1u);
}

// The votes of all three periods' completed bars: a rising market's
// arrows are 多 (bull), a falling one's 空; dated by the newest completed
// 30-minute bar.
TEST(TrendSights, TheVoteMajorityOfEveryPeriod) {
    for (auto [close, majority] : {std::pair{&rising, 1}, std::pair{&falling, -1}}) {
        const ScanBars bars = {barsUpTo(AlertPeriod::Minutes30, 200, {2026, 12, 14, 11, 0, 0}, close),
                               barsUpTo(AlertPeriod::Minutes60, 200, {2026, 12, 14, 11, 30, 0}, close),
                               barsUpTo(AlertPeriod::Day, 200, {2026, 12, 14, 0, 0, 0}, close)};
        const TrendSnapshot snapshot = trendSnapshot(bars, mondayAt(10, 45));
        ASSERT_EQ(snapshot.sights.size(), 7u);
        EXPECT_EQ(
            snapshot.sights.back(),
            (TrendSight{TrendSubject::Votes, AlertPeriod::Minutes30, majority, {2026, 12, 14, 10, 30, 0}}));
        // Each period's newest completed bar is its row 198 (the day's: Friday's).
        EXPECT_EQ(snapshot.closes, (PeriodPrices{close(198), close(198), close(198)}));
    }
    // Without the day's trend, no votes.
    const ScanBars partial = {barsUpTo(AlertPeriod::Minutes30, 200, {2026, 12, 14, 11, 0, 0}, rising),
                              barsUpTo(AlertPeriod::Minutes60, 200, {2026, 12, 14, 11, 30, 0}, rising),
                              BarTable{}};
    EXPECT_EQ(trendSnapshot(partial, mondayAt(10, 45)).sights.size(), 4u);
}

}  // namespace
}  // namespace zorvik
