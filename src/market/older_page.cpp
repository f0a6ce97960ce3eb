/*
 * Works out which dates a request for an older page of day, week or month bars asks the service
 * for, and reads a reply that holds none. olderPageRange steps back a whole number of years from
 * the oldest stored bar's date. pageFromMarketStart widens a page back to 1990-01-01, and
 * reachesMarketStart tells whether a range already reaches that far. olderPageUrl writes a range's
 * two ends as YYYY-MM-DD and hands them to dayBarsUrl.
 */
#include "market/older_page.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "market/day_bars.h"

namespace zorvik {
namespace {

// Years that one page spans for each scale; 0 marks a scale with no page, which olderPageRange
// turns into nothing.
int yearsPerPage(const std::string& dayScale) {
    if (dayScale == "day") return 1;
    if (dayScale == "week") return 5;
    if (dayScale == "month") return 20;
    return 0;
}

// Neither exchange has a bar before 1990 (Shanghai opened in December 1990).
constexpr DateTime kMarketStart{1990, 1, 1};

DateTime dateOnly(const DateTime& date) {
    return DateTime{date.year, date.month, date.day};
}

}  // namespace

std::optional<OlderPageRange> olderPageRange(const std::string& dayScale, const DateTime& oldestStored) {
    using namespace std::chrono;
    const int years = yearsPerPage(dayScale);
    if (years == 0) return std::nullopt;
    const year_month_day newest{year{oldestStored.year}, month{static_cast<unsigned>(oldestStored.month)},
                                day{static_cast<unsigned>(oldestStored.day)}};
    // An impossible stored date, such as month 13, gives no range rather than one built from
    // invalid fields.
    if (!newest.ok()) return std::nullopt;
    // The same day `years` back (29 February falls back to the 28th), then
    // the day after it, so the range spans exactly `years` years.
    year_month_day back = newest - std::chrono::years{years};
    // Example: 2024-02-29 minus one year is 2023-02-29, which is not a real day, so it becomes
    // 2023-02-28 and the range starts 2023-03-01.
    if (!back.ok()) back = back.year() / back.month() / last;
    const year_month_day first{sys_days{back} + days{1}};
    OlderPageRange range;
    range.start =
        DateTime{static_cast<int>(first.year()), static_cast<int>(static_cast<unsigned>(first.month())),
                 static_cast<int>(static_cast<unsigned>(first.day()))};
    // Only the date is kept, so a stored bar with a time of day still ends the range on whole
    // dates.
    range.end = dateOnly(oldestStored);
    return range;
}

OlderPageRange pageFromMarketStart(const DateTime& oldestStored) {
    return OlderPageRange{kMarketStart, dateOnly(oldestStored)};
}

bool reachesMarketStart(const OlderPageRange& range) {
    // A range starting on or before 1990-01-01 counts, so pageFromMarketStart's range always
    // passes.
    return range.start <= kMarketStart;
}

std::string serviceDateText(const DateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

bool answersNoBars(std::string_view reply, const std::string& dayScale) {
    // The service's empty answer is {"code":0,...,"data":{"sh600519":{"qfqday":[],...}}};
    // the quotes and blanks may be gone once decoded and cut.
    std::string text(reply);
    // Quotes and blanks are stripped first so the searches below match whether or not decoding
    // kept them.
    std::erase_if(text, [](char c) { return c == '"' || c == ' '; });
    const std::size_t code = text.find("code:0");
    // The character after "code:0" must end the field, so "code:01" is not taken as success, and a
    // reply ending right after "code:0" is not either.
    const bool succeeded = code != std::string::npos && code + 6 < text.size() &&
                           (text[code + 6] == ',' || text[code + 6] == '}');
    // Any "[[" means some list holds rows, so the reply is not an empty answer even when the
    // scale's own list is empty.
    return succeeded && !dayScale.empty() && text.find(dayScale + ":[]") != std::string::npos &&
           text.find("[[") == std::string::npos;
}

std::string olderPageUrl(const std::string& base, const std::string& symbol, const std::string& dayScale,
                         const OlderPageRange& range) {
    return dayBarsUrl(base, symbol, dayScale, serviceDateText(range.start), serviceDateText(range.end));
}

}  // namespace zorvik
