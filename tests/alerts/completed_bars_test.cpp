/*
 * Checks when a bar counts as completed for alerting. A bar's time is its end, and it counts only
 * once that end plus a short grace has passed, judged on China clock time from a Unix time. The
 * second test checks that the still-forming bars at the end of a table are left out, both in the
 * count and in the copied table.
 */
#include "alerts/completed_bars.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

// 2026-12-14 00:00 China time (UTC+8) is 2026-12-13 16:00 UTC.
constexpr UnixSeconds kMondayMidnightChina = 1'797'177'600;

// Turns a China clock time on the test Monday into Unix seconds; seconds default to zero.
UnixSeconds chinaTime(int hour, int minute, int second = 0) {
    return kMondayMidnightChina + hour * 3600 + minute * 60 + second;
}

TEST(CompletedBars, ABarCountsOnceItsEndAndTheCloseGraceHavePassed) {
    struct Case {
        const char* what;
        AlertPeriod period;
        DateTime bar;
        UnixSeconds now;
        bool completed;
    };
    const DateTime monday{2026, 12, 14, 0, 0, 0};
    const DateTime friday{2026, 12, 11, 0, 0, 0};
    // For a bar ending at 10:30 the grace has not passed at 10:32 but has at 10:33; a 60-minute
    // bar ending at the 11:30 morning close counts at 12:00, in the midday break. Today's day bar
    // ends at the 15:00 close and follows the same grace, while an earlier day's bar counts at
    // once, and a bar without a date never counts.
    const std::vector<Case> cases = {
        {"a 30-minute bar still forming",
         AlertPeriod::Minutes30,
         {2026, 12, 14, 10, 30, 0},
         chinaTime(10, 15),
         false},
        {"a 30-minute bar at its end, within the grace",
         AlertPeriod::Minutes30,
         {2026, 12, 14, 10, 30, 0},
         chinaTime(10, 32),
         false},
        {"a 30-minute bar after the grace",
         AlertPeriod::Minutes30,
         {2026, 12, 14, 10, 30, 0},
         chinaTime(10, 33),
         true},
        {"a 60-minute bar ending at the morning close",
         AlertPeriod::Minutes60,
         {2026, 12, 14, 11, 30, 0},
         chinaTime(12, 0),
         true},
        {"today's day bar during trading", AlertPeriod::Day, monday, chinaTime(14, 59), false},
        {"today's day bar right at the close", AlertPeriod::Day, monday, chinaTime(15, 0), false},
        {"today's day bar after the close and grace", AlertPeriod::Day, monday, chinaTime(15, 3), true},
        {"Friday's day bar on Monday morning", AlertPeriod::Day, friday, chinaTime(9, 0), true},
        {"no date", AlertPeriod::Day, DateTime{}, chinaTime(9, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isCompletedBar(c.period, c.bar, c.now), c.completed) << c.what;
}

TEST(CompletedBars, TheStillFormingBarsAtTheEndAreLeftOut) {
    BarTable bars;
    // The bars end at 10:00, 10:30 and 11:00.
    for (int minute : {0, 30}) bars.rows.push_back(Bar{DateTime{2026, 12, 14, 10, minute, 0}, 1, 1, 1, 1, 1});
    bars.rows.push_back(Bar{DateTime{2026, 12, 14, 11, 0, 0}, 1, 1, 1, 1, 1});
    // At 10:45 the bars ending at 10:00 and 10:30 are past their grace and the 11:00 one is still
    // forming, so two count; at 11:05 all three count, and at 9:59 none has ended.
    EXPECT_EQ(completedBarCount(bars, AlertPeriod::Minutes30, chinaTime(10, 45)), 2);
    EXPECT_EQ(completedBars(bars, AlertPeriod::Minutes30, chinaTime(10, 45)).rows.size(), 2u);
    EXPECT_EQ(completedBarCount(bars, AlertPeriod::Minutes30, chinaTime(11, 5)), 3);
    EXPECT_EQ(completedBarCount(bars, AlertPeriod::Minutes30, chinaTime(9, 59)), 0);
}

}  // namespace
}  // namespace zorvik
