/*
 * Maps each AlertPeriod to its store key, panel label and bar length, and reads or writes
 * comma-separated key lists. Each switch sends Day, and any value outside the enum, to the code
 * after it, so such a value yields "day", "日线" or 0.
 */
#include "alerts/alert_period.h"

namespace zorvik {

std::string_view alertPeriodKey(AlertPeriod period) {
    switch (period) {
        case AlertPeriod::Minutes30:
            return "30m";
        case AlertPeriod::Minutes60:
            return "60m";
        case AlertPeriod::Day:
            break;
    }
    return "day";
}

std::string_view alertPeriodLabel(AlertPeriod period) {
    switch (period) {
        case AlertPeriod::Minutes30:
            return "30分钟";
        case AlertPeriod::Minutes60:
            return "60分钟";
        case AlertPeriod::Day:
            break;
    }
    return "日线";
}

std::optional<AlertPeriods> parseAlertPeriods(std::string_view text) {
    // Starts from no periods, not the default three, so only listed keys end up set.
    AlertPeriods periods{0};
    while (true) {
        // An empty text or a trailing comma leaves an empty key, which matches no period and is
        // refused.
        const std::size_t comma = text.find(',');
        const std::string_view key = text.substr(0, comma);
        bool known = false;
        for (AlertPeriod period : kAlertPeriods) {
            if (key != alertPeriodKey(period)) continue;
            // A repeated key makes the whole list invalid; "30m,day" gives bits 0b101.
            if (periods.has(period)) return std::nullopt;
            periods.set(period, true);
            known = true;
        }
        if (!known) return std::nullopt;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return periods;
}

// Keys follow kAlertPeriods order whatever order they were parsed in; an empty set gives an empty
// string.
std::string alertPeriodKeys(AlertPeriods periods) {
    std::string keys;
    for (AlertPeriod period : kAlertPeriods) {
        if (!periods.has(period)) continue;
        if (!keys.empty()) keys += ',';
        keys += alertPeriodKey(period);
    }
    return keys;
}

int alertPeriodMinutes(AlertPeriod period) {
    switch (period) {
        case AlertPeriod::Minutes30:
            return 30;
        case AlertPeriod::Minutes60:
            return 60;
        case AlertPeriod::Day:
            break;
    }
    return 0;
}

}  // namespace zorvik
