/*
 * Maps each bar period to its stored text key and back, to its minutes per bar, and from the scale
 * of a minute-bar or day-bar panel. periodFromKey finds a period by trying periodKey on each entry
 * of kAllBarPeriods, so the keys are written once, in periodKey's switch.
 */
#include "barstore/bar_period.h"

namespace zorvik {

std::string_view periodKey(BarPeriod period) {
    switch (period) {
        case BarPeriod::Minutes5:
            return "5m";
        case BarPeriod::Minutes15:
            return "15m";
        case BarPeriod::Minutes30:
            return "30m";
        case BarPeriod::Minutes60:
            return "60m";
        case BarPeriod::Day:
            return "day";
        case BarPeriod::Week:
            return "week";
        case BarPeriod::Month:
            return "month";
    }
    // Reached only for a value outside the enumerators, since the switch names every one of them.
    return {};
}

std::optional<BarPeriod> periodFromKey(std::string_view key) {
    // A linear search over the seven periods: "week" gives Week, while "Week" or "10m" matches no
    // key and gives nothing.
    for (BarPeriod period : kAllBarPeriods) {
        if (periodKey(period) == key) return period;
    }
    return std::nullopt;
}

int minutesPerBar(BarPeriod period) {
    switch (period) {
        case BarPeriod::Minutes5:
            return 5;
        case BarPeriod::Minutes15:
            return 15;
        case BarPeriod::Minutes30:
            return 30;
        case BarPeriod::Minutes60:
            return 60;
        case BarPeriod::Day:
        case BarPeriod::Week:
        case BarPeriod::Month:
            break;
    }
    // Day, week and month give 0, so a nonzero result also tells a minute period.
    return 0;
}

std::optional<BarPeriod> minutePeriod(int minuteScale) {
    switch (minuteScale) {
        case 5:
            return BarPeriod::Minutes5;
        case 15:
            return BarPeriod::Minutes15;
        case 30:
            return BarPeriod::Minutes30;
        case 60:
            return BarPeriod::Minutes60;
        default:
            return std::nullopt;
    }
}

std::optional<BarPeriod> dayPeriod(std::string_view dayScale) {
    if (dayScale == "day") return BarPeriod::Day;
    if (dayScale == "week") return BarPeriod::Week;
    if (dayScale == "month") return BarPeriod::Month;
    return std::nullopt;
}

}  // namespace zorvik
