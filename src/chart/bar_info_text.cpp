#include "chart/bar_info_text.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "format/number_text.h"

namespace zorvik {

namespace {

constexpr double sharesPerLot = 100;
constexpr double wan = 1e4;
constexpr double yi = 1e8;

}  // namespace

double volumeInLots(double volume, BarSource source) {
    return source == BarSource::MinuteService ? volume / sharesPerLot : volume;
}

std::string volumeText(double lots) {
    if (!std::isfinite(lots)) return {};
    const double whole = roundHalfEven(lots, 0);
    if (std::abs(whole) < wan) return fixedText(whole, 0);
    // The unit is chosen on the rounded figure, so 99999999 lots read "1.00亿".
    if (std::abs(roundHalfEven(lots / wan, 2)) < wan) return fixedText(lots / wan, 2) + "万";
    return fixedText(lots / yi, 2) + "亿";
}

std::string weekdayText(const DateTime& date) {
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    if (!ymd.ok()) return {};
    static const std::array<const char*, 7> names{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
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
    const double thousandths = roundHalfEven(price, 3);
    return fixedText(thousandths, roundHalfEven(thousandths, 2) == thousandths ? 2 : 3);
}

}  // namespace zorvik
