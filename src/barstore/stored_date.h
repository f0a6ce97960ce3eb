#pragma once

#include <cstdint>

#include "market/date_time.h"

namespace zorvik {

/// A bar's date-time as the store keeps it: the decimal digits
/// YYYYMMDDhhmmss read as one integer, so that integer order is date order.
std::int64_t storedDate(const DateTime& date);

/// The date-time of a stored integer; inverse of storedDate.
DateTime dateFromStored(std::int64_t stored);

}  // namespace zorvik
