/*
 * Tests the trading clock, which takes UTC seconds but judges days and hours in China Standard
 * Time. inTradingSession tells whether a moment lies in a weekday's morning or afternoon session.
 * latestSessionClose finds the last close at or before a moment. refreshDue and
 * latestFinalBarsTime build on those closes, with a three-minute grace after each close. Every
 * case is an offset from one Monday midnight.
 */
#include "market/trading_clock.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// 2026-12-14 is a Monday. Times are China Standard Time, given as UTC seconds.
constexpr UnixSeconds kMondayMidnightChina = 1797177600;  // 2026-12-14 00:00 +08:00

constexpr UnixSeconds at(int dayOffset, int hour, int minute, int second = 0) {
    // dayOffset may be negative to reach earlier days. For example, at(-3, 15, 0) is 15:00 China
    // time on the Friday before.
    return kMondayMidnightChina + dayOffset * 86400 + hour * 3600 + minute * 60 + second;
}

// The sessions are 09:30 to 11:30 and 13:00 to 15:00, and the closing second itself is outside.
// Saturday and Sunday, taken in China time, have no session.
TEST(TradingClock, SessionsAreTheMorningAndAfternoonOfWeekdaysInChina) {
    const struct {
        const char* name;
        UnixSeconds time;
        bool open;
    } cases[] = {
        {"Monday 09:29:59", at(0, 9, 29, 59), false},
        {"Monday 09:30", at(0, 9, 30), true},
        {"Monday 11:29:59", at(0, 11, 29, 59), true},
        {"Monday 11:30 (the close)", at(0, 11, 30), false},
        {"Monday lunch 12:00", at(0, 12, 0), false},
        {"Monday 13:00", at(0, 13, 0), true},
        {"Monday 14:59:59", at(0, 14, 59, 59), true},
        {"Monday 15:00 (the close)", at(0, 15, 0), false},
        {"Friday 10:00", at(4, 10, 0), true},
        {"Saturday 10:00", at(5, 10, 0), false},
        {"Sunday 14:00", at(6, 14, 0), false},
        {"Sunday before Monday 02:00 UTC", at(-1, 9, 45), false},
    };
    for (const auto& c : cases) EXPECT_EQ(inTradingSession(c.time), c.open) << c.name;
}

// A moment inside a session maps back to the previous close, so Monday 10:00 gives Friday 15:00.
// Lunch and the afternoon map to 11:30. Evenings, nights and weekends map to 15:00 of the last
// weekday.
TEST(TradingClock, LatestCloseSkipsLunchNightsAndWeekends) {
    const struct {
        const char* name;
        UnixSeconds now;
        UnixSeconds close;
    } cases[] = {
        {"Monday during the morning: Friday's afternoon close", at(0, 10, 0), at(-3, 15, 0)},
        {"Monday at 11:30 exactly", at(0, 11, 30), at(0, 11, 30)},
        {"Monday lunch", at(0, 12, 30), at(0, 11, 30)},
        {"Monday afternoon", at(0, 14, 0), at(0, 11, 30)},
        {"Monday evening", at(0, 20, 0), at(0, 15, 0)},
        {"Tuesday 08:00", at(1, 8, 0), at(0, 15, 0)},
        {"Saturday", at(5, 12, 0), at(4, 15, 0)},
        {"Sunday night", at(6, 23, 59), at(4, 15, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(latestSessionClose(c.now), c.close) << c.name;
}

// A store never refreshed is always due. In a session, a refresh 60 seconds old or more is due.
// Outside one, the cases expect a refresh to be due when it came before the moment
// latestFinalBarsTime gives for now. On Saturday that moment is Friday 15:03, so a refresh at
// 15:01 is due. At 15:02 it is still 11:33, so a refresh at 14:59 is not due.
TEST(TradingClock, RefreshIsDueWhenTheStoreIsOlderThanTheMarket) {
    const struct {
        const char* name;
        std::optional<UnixSeconds> refreshed;
        UnixSeconds now;
        bool due;
    } cases[] = {
        {"never refreshed", std::nullopt, at(5, 12, 0), true},
        {"weekend, refreshed three minutes after Friday's close", at(4, 15, 3), at(5, 12, 0), false},
        {"weekend, refreshed in the second of Friday's close", at(4, 15, 0), at(5, 12, 0), true},
        {"weekend, refreshed a minute after Friday's close", at(4, 15, 1), at(5, 12, 0), true},
        {"weekend, refreshed during Friday's session", at(4, 14, 59), at(5, 12, 0), true},
        {"session, refreshed 30 s ago", at(0, 10, 0), at(0, 10, 0, 30), false},
        {"session, refreshed 59 s ago", at(0, 10, 0), at(0, 10, 0, 59), false},
        {"session, refreshed exactly 60 s ago", at(0, 10, 0), at(0, 10, 1), true},
        {"session, refreshed 61 s ago", at(0, 10, 0), at(0, 10, 1, 1), true},
        {"lunch, refreshed after the morning close's grace", at(0, 11, 33), at(0, 12, 0), false},
        {"lunch, refreshed in the second of the morning close", at(0, 11, 30), at(0, 12, 0), true},
        {"lunch, refreshed before the morning close", at(0, 11, 29), at(0, 12, 0), true},
        {"two minutes after the close, refreshed just before it", at(0, 14, 59), at(0, 15, 2), false},
    };
    for (const auto& c : cases) EXPECT_EQ(refreshDue(c.refreshed, c.now), c.due) << c.name;
}

// The result is the latest close plus three minutes that is not after now. At 15:02:59 the
// afternoon grace has not passed, so it stays 11:33. At 11:31 the morning grace has not passed
// either, so it falls back to Friday 15:03.
TEST(TradingClock, FinalBarsAreThoseFetchedThreeMinutesAfterAClose) {
    const struct {
        const char* name;
        UnixSeconds now;
        UnixSeconds finalFrom;
    } cases[] = {
        {"Monday 15:00: the morning's grace has passed", at(0, 15, 0), at(0, 11, 33)},
        {"Monday 15:02:59: still in the afternoon's grace", at(0, 15, 2, 59), at(0, 11, 33)},
        {"Monday 15:03", at(0, 15, 3), at(0, 15, 3)},
        {"Monday 11:31: Friday's afternoon", at(0, 11, 31), at(-3, 15, 3)},
        {"Saturday noon", at(5, 12, 0), at(4, 15, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(latestFinalBarsTime(c.now), c.finalFrom) << c.name;
}

}  // namespace
}  // namespace zorvik
