/*
 * Checks latestBarClose, which returns the end of the latest 30-minute trading bar whose
 * three-minute grace has run out by the given time. The cases show bars ending from 10:00 to 11:30
 * and from 13:30 to 15:00, with lunch, nights and weekends keeping the last end.
 */
#include "feed/bar_close_clock.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// 2026-12-14 is a Monday. Times are China Standard Time, given as UTC seconds.
constexpr UnixSeconds kBarClockMonday = 1797177600;  // 2026-12-14 00:00 +08:00
constexpr UnixSeconds kBarCloseGrace = 3 * 60;

// Seconds of a wall-clock time dayOffset days after the Monday's midnight; a negative offset
// reaches back into the week before.
constexpr UnixSeconds cst(int dayOffset, int hour, int minute, int second = 0) {
    return kBarClockMonday + dayOffset * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(BarCloseClock, EveryThirtyMinuteBarEndThreeMinutesLate) {
    const struct {
        const char* name;
        UnixSeconds now;
        UnixSeconds close;
    } cases[] = {
        {"the first bar's end, within the grace", cst(0, 10, 2, 59), cst(-3, 15, 0) + kBarCloseGrace},
        {"the first bar's end, its grace over", cst(0, 10, 3), cst(0, 10, 0) + kBarCloseGrace},
        {"during the 10:30 bar", cst(0, 10, 20), cst(0, 10, 0) + kBarCloseGrace},
        {"the morning's last bar", cst(0, 11, 33), cst(0, 11, 30) + kBarCloseGrace},
        {"lunch", cst(0, 12, 30), cst(0, 11, 30) + kBarCloseGrace},
        {"the afternoon's first bar", cst(0, 13, 40), cst(0, 13, 30) + kBarCloseGrace},
        {"the day's close", cst(0, 15, 3), cst(0, 15, 0) + kBarCloseGrace},
        {"the evening", cst(0, 22, 0), cst(0, 15, 0) + kBarCloseGrace},
        {"Tuesday before the open", cst(1, 9, 0), cst(0, 15, 0) + kBarCloseGrace},
        {"Sunday: Friday's close", cst(6, 12, 0), cst(4, 15, 0) + kBarCloseGrace},
    };
    // At 10:02:59 on Monday, the 10:00 end plus 180 seconds is still ahead, so the answer is the
    // 15:00 end at offset −3.
    for (const auto& c : cases) EXPECT_EQ(latestBarClose(c.now), c.close) << c.name;
}

}  // namespace
}  // namespace zorvik
