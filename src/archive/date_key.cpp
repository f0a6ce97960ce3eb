/*
 * Builds an unpadded year-month-day key from a date-time.
 */
#include "archive/date_key.h"

namespace zorvik {

std::string DateKey(const DateTime& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

}  // namespace zorvik
