#pragma once

#include <string>

#include "market/date_time.h"

namespace zorvik {

/// The date part of a date-time as "Y-M-D" without leading zeros
/// (7 March 2025 gives "2025-3-7"); the time of day is ignored.
std::string DateKey(const DateTime& date);

}  // namespace zorvik
