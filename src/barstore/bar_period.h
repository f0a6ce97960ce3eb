#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zorvik {

/// A bar length the store keeps apart: the four minute periods of the
/// minute-bar reader and the day, week and month of the day-bar reader.
enum class BarPeriod { Minutes5, Minutes15, Minutes30, Minutes60, Day, Week, Month };

/// Every period, shortest first.
inline constexpr std::array<BarPeriod, 7> kAllBarPeriods = {
    BarPeriod::Minutes5, BarPeriod::Minutes15, BarPeriod::Minutes30, BarPeriod::Minutes60,
    BarPeriod::Day,      BarPeriod::Week,      BarPeriod::Month};

/// The period's stable text key, as stored and as the command line names it:
/// "5m", "15m", "30m", "60m", "day", "week", "month".
std::string_view periodKey(BarPeriod period);

/// The period of a text key; nothing for any other text.
std::optional<BarPeriod> periodFromKey(std::string_view key);

/// Minutes per bar of a minute period (5, 15, 30 or 60); 0 for day, week
/// and month.
int minutesPerBar(BarPeriod period);

/// The period of a minute-bar panel (minutes per bar: 5, 15, 30 or 60).
std::optional<BarPeriod> minutePeriod(int minuteScale);

/// The period of a day-bar panel ("day", "week" or "month").
std::optional<BarPeriod> dayPeriod(std::string_view dayScale);

}  // namespace zorvik
