/*
 * Parses the services' date-time text into DateTime and checks it against the calendar.
 * parseDateTime walks a single position through the text with readDigits and expect, fills the
 * fields, and leaves impossible values to isCalendarDateTime afterwards, so the scanner checks
 * only the shape.
 */
#include "market/date_time.h"

namespace zorvik {
namespace {

// Reads 1..maxDigits decimal digits at text[pos]; advances pos.
std::optional<int> readDigits(std::string_view text, std::size_t& pos, std::size_t minDigits,
                              std::size_t maxDigits) {
    // At most maxDigits digits are read, so the value stays below 10,000 and cannot overflow;
    // fewer than minDigits fail.
    std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos - start < minDigits) return std::nullopt;
    return value;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs month 1..12, which isCalendarDateTime checks before calling here. Example: 1900 is not
    // a leap year, 2000 is.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

bool isCalendarDateTime(const DateTime& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
    if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return false;
    return date.hour >= 0 && date.hour <= 23 && date.minute >= 0 && date.minute <= 59 && date.second >= 0 &&
           date.second <= 59;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) ++pos;

    DateTime result;
    // The year needs exactly four digits, month and day one or two, so "2024-1-5" passes.
    auto year = readDigits(text, pos, 4, 4);
    if (!year || !expect(text, pos, '-')) return std::nullopt;
    auto month = readDigits(text, pos, 1, 2);
    if (!month || !expect(text, pos, '-')) return std::nullopt;
    auto day = readDigits(text, pos, 1, 2);
    if (!day) return std::nullopt;
    result.year = *year;
    result.month = *month;
    result.day = *day;

    std::size_t afterDate = pos;
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    // A time is read only after at least one blank; "2024-01-0510:30" stops after day 05 and fails
    // the end check below, while a date with only trailing blanks keeps time 00:00:00.
    if (pos < text.size() && pos > afterDate) {
        auto hour = readDigits(text, pos, 1, 2);
        if (!hour || !expect(text, pos, ':')) return std::nullopt;
        // Minutes and seconds need two digits, hours one or two: "9:05" passes, "9:5" fails.
        auto minute = readDigits(text, pos, 2, 2);
        if (!minute) return std::nullopt;
        std::optional<int> second = 0;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            second = readDigits(text, pos, 2, 2);
            if (!second) return std::nullopt;
        }
        result.hour = *hour;
        result.minute = *minute;
        result.second = *second;
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    }
    if (pos != text.size()) return std::nullopt;

    // The shape alone lets "2023-02-29" or "24:00" through; they are rejected here.
    if (!isCalendarDateTime(result)) return std::nullopt;
    return result;
}

}  // namespace zorvik
