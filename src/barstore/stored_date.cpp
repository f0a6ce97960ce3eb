#include "barstore/stored_date.h"

namespace zorvik {

std::int64_t storedDate(const DateTime& date) {
    std::int64_t value = date.year;
    for (int part : {date.month, date.day, date.hour, date.minute, date.second}) value = value * 100 + part;
    return value;
}

DateTime dateFromStored(std::int64_t stored) {
    DateTime date;
    // Peel two digits at a time from the right: seconds first.
    int* parts[] = {&date.second, &date.minute, &date.hour, &date.day, &date.month};
    for (int* part : parts) {
        *part = static_cast<int>(stored % 100);
        stored /= 100;
    }
    date.year = static_cast<int>(stored);
    return date;
}

}  // namespace zorvik
