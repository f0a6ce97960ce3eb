/*
 * Turns a bar's figures into the info box's texts: volumes in lots with 万 and 亿 units, calendar
 * weekdays, bar dates with or without the time of day, and prices with two or three decimals.
 * Volumes round in integers through divideHalfEven and the local hundredthsText; prices round
 * through roundHalfEven and fixedText. The functions share no state.
 */
#include "chart/bar_info_text.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "format/number_text.h"

namespace zorvik {

namespace {

// Divides the minute service's share counts into lots.
constexpr std::int64_t sharesPerLot = 100;
constexpr std::int64_t wan = 10000;
// Hundredths of 万 and of 亿, in lots.
constexpr std::int64_t wanHundredth = 100;
// 1亿 is 10^8 lots, so one hundredth of it is 10^6 lots.
constexpr std::int64_t yiHundredth = 1000000;
// The bound keeps the rounded volume far inside the range of std::int64_t before the cast.
constexpr double largestVolume = 1e15;

// "12.35" from 1235 hundredths.
std::string hundredthsText(std::int64_t hundredths) {
    // The sign is printed apart because integer division drops it below one: -5 hundredths give 0
    // and 5, printed "-0.05".
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return buffer;
}

}  // namespace

std::string volumeText(double volume, BarSource source) {
    if (!std::isfinite(volume) || std::abs(volume) > largestVolume) return {};
    // Whole shares or lots as the service sent them (halves to even).
    const auto counted = static_cast<std::int64_t>(std::nearbyint(volume));
    const std::int64_t lots =
        source == BarSource::MinuteService ? divideHalfEven(counted, sharesPerLot) : counted;
    // Up to 9999 lots are printed whole, with no unit.
    if ((lots < 0 ? -lots : lots) < wan) return std::to_string(lots);
    // The unit is chosen on the rounded figure, so 99999999 lots read "1.00亿".
    const std::int64_t inWan = divideHalfEven(lots, wanHundredth);
    // 1000000 hundredths of 万 is 1亿: 99999999 lots give 999999.99, which rounds to 1000000, so
    // this test fails and the 亿 branch gives 99.999999, rounded to 100, "1.00亿".
    if ((inWan < 0 ? -inWan : inWan) < wan * 100) return hundredthsText(inWan) + "万";
    return hundredthsText(divideHalfEven(lots, yiHundredth)) + "亿";
}

std::string weekdayText(const DateTime& date) {
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    // A day such as February 30 fails ok() and yields an empty weekday.
    if (!ymd.ok()) return {};
    static const std::array<const char*, 7> names{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // c_encoding() counts from Sunday as 0, matching the order of the names.
    return names[weekday{sys_days{ymd}}.c_encoding()];
}

std::string barDateText(const DateTime& date, BarSource source) {
    char buffer[64];
    if (source == BarSource::MinuteService) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %s %02d:%02d", date.year, date.month, date.day,
                      weekdayText(date).c_str(), date.hour, date.minute);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %s", date.year, date.month, date.day,
                      weekdayText(date).c_str());
    }
    return buffer;
}

std::string priceText(double price) {
    if (!std::isfinite(price)) return {};
    // Rounding to thousandths comes first; the third decimal is shown only when rounding to two
    // changes the value: 3.9124 gives 3.912 and "3.912", 3.1204 gives 3.12 and "3.12".
    const double thousandths = roundHalfEven(price, 3);
    return fixedText(thousandths, roundHalfEven(thousandths, 2) == thousandths ? 2 : 3);
}

}  // namespace zorvik
