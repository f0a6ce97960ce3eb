#pragma once

#include <chrono>
#include <string>

#include "barstore/bar_period.h"
#include "market/date_time.h"

namespace zorvik {

/// One stored series (a symbol at one period), as the store lists it.
struct SeriesSummary {
    std::string symbol;  ///< e.g. "sh000001"
    BarPeriod period = BarPeriod::Day;
    int bars = 0;                          ///< number of stored bars
    DateTime oldest;                       ///< date of the oldest stored bar
    DateTime newest;                       ///< date of the newest stored bar
    std::chrono::sys_seconds refreshedAt;  ///< when its last sound reply was merged
};

}  // namespace zorvik
