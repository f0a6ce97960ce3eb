/*
 * Works out, in China time, the end of the bar period that a moment falls in. For days, weeks
 * ending on Sunday, and months, this is the last second of that day, week or month. For minute
 * periods it is the moment one bar length ahead.
 */
#include "barstore/latest_bar_date.h"

namespace zorvik {
namespace {

using namespace std::chrono;

// The last second of a calendar day, 23:59:59.
DateTime endOfDay(sys_days day) {
    const year_month_day date{day};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())),
                    23,
                    59,
                    59};
}

DateTime dateTimeOf(sys_seconds at) {
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    // The seconds since midnight, split into hours, minutes and seconds.
    const hh_mm_ss time{at - day};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())),
                    static_cast<int>(time.hours().count()),
                    static_cast<int>(time.minutes().count()),
                    static_cast<int>(time.seconds().count())};
}

}  // namespace

DateTime latestBarDate(BarPeriod period, sys_seconds now) {
    // The exchanges keep no daylight saving time: China time is UTC+8 all year.
    const sys_seconds china = now + hours{8};
    const sys_days today = floor<days>(china);
    switch (period) {
        case BarPeriod::Day:
            return endOfDay(today);
        case BarPeriod::Week: {
            // c_encoding: Sunday 0, Monday 1, ...; a week ends on its Sunday.
            const unsigned dayOfWeek = weekday{today}.c_encoding();
            // Counts the days until Sunday, 0 on a Sunday itself: a Wednesday has encoding 3 and
            // gives (7 - 3) % 7 = 4.
            return endOfDay(today + days{(7 - dayOfWeek) % 7});
        }
        case BarPeriod::Month: {
            const year_month_day date{today};
            // The last day of the current month, so February in a leap year ends on the 29th.
            return endOfDay(sys_days{date.year() / date.month() / last});
        }
        case BarPeriod::Minutes5:
        case BarPeriod::Minutes15:
        case BarPeriod::Minutes30:
        case BarPeriod::Minutes60:
            break;
    }
    // Minute periods are not rounded to a bar boundary. If minutesPerBar returns 5, then 09:31:20
    // China time gives 09:36:20.
    return dateTimeOf(china + minutes{minutesPerBar(period)});
}

}  // namespace zorvik
