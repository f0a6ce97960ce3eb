#pragma once

#include "market/bar_table.h"

namespace zorvik {

/// Whether a reader's table may be stored: at least one bar, every bar dated,
/// the dates strictly rising, every price (open, high, low, close) present,
/// finite and above 0, and the volume empty or a finite number that is not
/// negative (not even -0, which the store could not give back bit for bit).
bool isSoundReply(const BarTable& reply);

}  // namespace zorvik
