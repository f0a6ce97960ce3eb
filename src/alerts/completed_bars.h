#pragma once

#include "alerts/alert_period.h"
#include "market/bar_table.h"
#include "market/trading_clock.h"

namespace zorvik {

/// Whether a bar dated `bar` (as the services stamp it: a minute bar with
/// the end of its period, a day bar with its day) is complete at `now`: its
/// end plus kCloseGraceSeconds has passed on the exchanges' clock (a day
/// bar ends at 15:00). A still-forming bar never counts for a trend alert.
bool isCompletedBar(AlertPeriod period, const DateTime& bar, UnixSeconds now);

/// How many rows of `bars` (row 0 = oldest) are complete at `now`: the rows
/// before the first one that is not (or has no date).
int completedBarCount(const BarTable& bars, AlertPeriod period, UnixSeconds now);

/// The bars without the still-forming ones at their end.
BarTable completedBars(const BarTable& bars, AlertPeriod period, UnixSeconds now);

}  // namespace zorvik
