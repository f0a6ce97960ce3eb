#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace zorvik {

/// A calendar date with a time of day, as the services send it (no time zone:
/// both services speak Beijing time and the program never converts it).
struct DateTime {
    int year = 0;
    int month = 0;  ///< 1..12
    int day = 0;    ///< 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;
};

/// Whether `date` names a real calendar day of the years 1 to 9999 (the
/// four digits the services write) and a time of day from 00:00:00 to 23:59:59.
bool isCalendarDateTime(const DateTime& date);

/// Reads "Y-M-D" or "Y-M-D H:M[:S]" (leading and trailing blanks allowed).
/// Returns nothing when the text is not a real calendar date and time.
std::optional<DateTime> parseDateTime(std::string_view text);

}  // namespace zorvik
