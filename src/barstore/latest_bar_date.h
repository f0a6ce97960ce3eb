#pragma once

#include <chrono>

#include "barstore/bar_period.h"
#include "market/date_time.h"

namespace zorvik {

/// The latest date a bar of `period` can carry at `now`, on the exchanges'
/// clock (China time, UTC+8), as the services stamp bars: a minute bar with
/// the end of its period, so up to `now` plus one period; a day bar with
/// its day, so up to the end of today; a week or month bar with a day of its
/// week (Monday to Sunday) or month, so up to the end of the current one.
/// A later date is no bar that can have happened.
DateTime latestBarDate(BarPeriod period, std::chrono::sys_seconds now);

}  // namespace zorvik
