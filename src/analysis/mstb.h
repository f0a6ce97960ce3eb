#pragma once

#include "analysis/trend_table.h"
#include "market/bar_table.h"

namespace zorvik {

/// Builds the trend table of the newest barsShown + 1 bars: prices and volume
/// copied, the 60-close average from bar 60 on, the degree-5 and degree-4 fits
/// over the 145 closes ending at a bar (evaluated at that bar) from bar 145 on,
/// and the run of rows whose low lies above the main trend. Leading rows
/// without a source bar stay empty; a negative barsShown gives no rows.
TrendTable MSTB(const BarTable& bars, int barsShown);

}  // namespace zorvik
