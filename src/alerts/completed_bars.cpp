#include "alerts/completed_bars.h"

#include <chrono>

namespace zorvik {
namespace {

constexpr UnixSeconds kChinaOffset = 8 * 60 * 60;
constexpr UnixSeconds kDayClose = 15 * 60 * 60;

// The moment a bar ends, in seconds since 1970 UTC: a minute bar at its
// stamp, a day bar at the afternoon close of its day (China time, UTC+8).
UnixSeconds barEnd(AlertPeriod period, const DateTime& bar) {
    using namespace std::chrono;
    const sys_days day{year{bar.year} / month{static_cast<unsigned>(bar.month)} /
                       std::chrono::day{static_cast<unsigned>(bar.day)}};
    const UnixSeconds midnight = duration_cast<seconds>(day.time_since_epoch()).count() - kChinaOffset;
    if (period == AlertPeriod::Day) return midnight + kDayClose;
    return midnight + bar.hour * 3600 + bar.minute * 60 + bar.second;
}

}  // namespace

bool isCompletedBar(AlertPeriod period, const DateTime& bar, UnixSeconds now) {
    if (!isCalendarDateTime(bar)) return false;
    // The closing auction's prices come a little after the close: a bar is
    // final once the grace after its end has passed.
    return barEnd(period, bar) + kCloseGraceSeconds <= now;
}

int completedBarCount(const BarTable& bars, AlertPeriod period, UnixSeconds now) {
    int count = 0;
    for (const Bar& bar : bars.rows) {
        if (!bar.date || !isCompletedBar(period, *bar.date, now)) break;
        ++count;
    }
    return count;
}

BarTable completedBars(const BarTable& bars, AlertPeriod period, UnixSeconds now) {
    BarTable completed;
    completed.rows.assign(bars.rows.begin(), bars.rows.begin() + completedBarCount(bars, period, now));
    return completed;
}

}  // namespace zorvik
