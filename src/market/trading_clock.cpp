/*
 * Computes trading-session times of the Shanghai and Shenzhen exchanges from Unix seconds by
 * shifting to UTC+8 day numbers, so the machine's time zone never matters. chinaDay and
 * startOfChinaDay convert between instants and day numbers. inTradingSession and
 * latestSessionClose build on them, and refreshDue combines the session test with the close grace
 * period to decide whether stored bars are stale.
 */
#include "market/trading_clock.h"

namespace zorvik {
namespace {

constexpr UnixSeconds kDay = 24 * 60 * 60;
constexpr UnixSeconds kChinaOffset = 8 * 60 * 60;

// Minutes after midnight, China Standard Time.
constexpr UnixSeconds kMorningOpen = (9 * 60 + 30) * 60;
constexpr UnixSeconds kMorningClose = (11 * 60 + 30) * 60;
constexpr UnixSeconds kAfternoonOpen = 13 * 60 * 60;
constexpr UnixSeconds kAfternoonClose = 15 * 60 * 60;

// Floor division, so times before 1970 fall on the right day too.
UnixSeconds floorDiv(UnixSeconds a, UnixSeconds b) {
    // Example: floorDiv(-1, 86400) is 0 - 1 = -1, where plain division would give 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Day number in China Standard Time (0 = 1970-01-01, a Thursday).
UnixSeconds chinaDay(UnixSeconds now) {
    return floorDiv(now + kChinaOffset, kDay);
}

bool isWeekday(UnixSeconds day) {
    // Day 0 is a Thursday, weekday 3; adding 7 before the last modulo keeps negative days in 0..6.
    const UnixSeconds weekday = ((day + 3) % 7 + 7) % 7;  // 0 = Monday
    return weekday < 5;
}

UnixSeconds startOfChinaDay(UnixSeconds day) {
    return day * kDay - kChinaOffset;
}

}  // namespace

bool inTradingSession(UnixSeconds now) {
    const UnixSeconds day = chinaDay(now);
    if (!isWeekday(day)) return false;
    const UnixSeconds sinceMidnight = now - startOfChinaDay(day);
    return (sinceMidnight >= kMorningOpen && sinceMidnight < kMorningClose) ||
           (sinceMidnight >= kAfternoonOpen && sinceMidnight < kAfternoonClose);
}

UnixSeconds latestSessionClose(UnixSeconds now) {
    // Walks back one day at a time; every earlier weekday's closes lie before now, so the loop
    // ends within a few days.
    for (UnixSeconds day = chinaDay(now);; --day) {
        if (!isWeekday(day)) continue;
        const UnixSeconds start = startOfChinaDay(day);
        // The afternoon close is tried first because it is the later of a day's two.
        for (UnixSeconds close : {kAfternoonClose, kMorningClose}) {
            if (start + close <= now) return start + close;
        }
    }
}

UnixSeconds latestFinalBarsTime(UnixSeconds now) {
    // Example: at 15:02, now minus 180 seconds is 14:59, whose latest close is 11:30, giving 11:33
    // the same day.
    return latestSessionClose(now - kCloseGraceSeconds) + kCloseGraceSeconds;
}

bool minuteRuleDue(std::optional<UnixSeconds> lastRefreshed, UnixSeconds now, UnixSeconds maxAge) {
    return !lastRefreshed || now - *lastRefreshed >= maxAge;
}

bool refreshDue(std::optional<UnixSeconds> lastRefreshed, UnixSeconds now, UnixSeconds maxAge) {
    if (!lastRefreshed) return true;
    if (inTradingSession(now)) return minuteRuleDue(lastRefreshed, now, maxAge);
    // Outside a session, bars are stale only when last refreshed before the newest close plus
    // grace.
    return *lastRefreshed < latestFinalBarsTime(now);
}

}  // namespace zorvik
