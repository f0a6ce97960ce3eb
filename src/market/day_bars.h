#pragma once

#include <string>
#include <string_view>

#include "market/bar_table.h"

namespace zorvik {

class Fetcher;

/// URL of the newest 320 forward-adjusted bars of dayScale ("day", "week", "month").
std::string dayBarsUrl(const std::string& base, const std::string& symbol, const std::string& dayScale);

/// URL of the newest 320 forward-adjusted bars of dayScale dated from
/// startDate to endDate ("YYYY-MM-DD", both included; an empty text leaves
/// that side open, as dayBarsUrl does on both).
std::string dayBarsUrl(const std::string& base, const std::string& symbol, const std::string& dayScale,
                       const std::string& startDate, const std::string& endDate);

/// Cuts a day-bar reply at "[[", "]]", "],[" and ","; items are date, open,
/// close, high, low, volume, reordered into the table's column order.
BarTable parseDayBars(std::string_view reply);

/// DATA_TX: fetch (charset GB2312) and parse.
BarTable DATA_TX(Fetcher& fetcher, const std::string& base, const std::string& symbol,
                 const std::string& dayScale);

}  // namespace zorvik
