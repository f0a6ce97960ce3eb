#pragma once

#include "market/bar_table.h"

namespace zorvik {

/// Whether one bar may be stored: dated with a real calendar date and time
/// no later than `latest` (see latestBarDate), every price (open, high, low,
/// close) present, finite and above 0, and the volume empty or a finite
/// number that is not negative (not even -0, which the store could not give
/// back bit for bit).
bool isSoundBar(const Bar& bar, const DateTime& latest);

/// Whether a reader's table may be stored: at least one bar, every bar
/// sound (isSoundBar with `latest`) and the dates strictly rising. Bars read
/// back from the store pass the same rule.
bool isSoundReply(const BarTable& reply, const DateTime& latest);

}  // namespace zorvik
