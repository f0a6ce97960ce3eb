#pragma once

#include <string>

#include "market/date_time.h"

namespace zorvik {

/// Which market service a panel's bars came from. The minute service sends
/// times of day and counts volume in shares; the day service (day, week and
/// month bars) sends dates and counts volume in lots (手) of 100 shares.
enum class BarSource { MinuteService, DayService };

/// A bar's volume (shares from the minute service, lots from the day
/// service) as Chinese clients show it in lots (手), without the unit: whole
/// lots below 1万 ("9999"), then 万 and 亿 with two decimals ("1.23万",
/// "4.56亿"). Shares become whole lots, and lots hundredths of 万 or 亿, in
/// integer arithmetic with halves to the even neighbour, as the price texts
/// round: 12250 lots read "1.22万", 12350 "1.24万". A figure that rounds up to
/// the next unit is shown in that unit ("1.00亿", not "10000.00万"). Empty for
/// a volume that is not finite or beyond 10^15.
std::string volumeText(double volume, BarSource source);

/// The weekday of `date`, "周一" .. "周日"; empty when it is no calendar date.
std::string weekdayText(const DateTime& date);

/// "2024-01-02 周二", with the time of day for minute bars: "2024-01-02 周二 10:30".
std::string barDateText(const DateTime& date, BarSource source);

/// A price with two decimals, or three when the third is not 0 (fund prices
/// such as "3.912"); halves to even. Empty for a non-finite price.
std::string priceText(double price);

}  // namespace zorvik
