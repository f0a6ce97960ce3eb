#pragma once

#include <array>
#include <string>

#include "barstore/bar_period.h"

namespace zorvik {

/// One panel of the multi-period view GPSJ as a scan loads it: the store's
/// period, its reader setting and its period label.
struct ScanPeriod {
    BarPeriod period;
    int minuteScale;       ///< minutes per bar for the minute-bar reader; 0 for day bars
    const char* dayScale;  ///< "day" for the day-bar reader; empty for minute bars
    const char* label;     ///< the panel's PeriodLabel, "30分钟"
};

/// The three panels of GPSJ in panel order: 30 minutes, 60 minutes, day.
inline constexpr std::array<ScanPeriod, 3> kScanPeriods = {{
    {BarPeriod::Minutes30, 30, "", "30分钟"},
    {BarPeriod::Minutes60, 60, "", "60分钟"},
    {BarPeriod::Day, 0, "day", "日线"},
}};

}  // namespace zorvik
