#pragma once

#include <string>
#include <string_view>

#include "market/bar_table.h"

namespace zorvik {

class Fetcher;

/// URL of the newest 320 minute bars: base (scheme and host) + the service path.
std::string minuteBarsUrl(const std::string& base, const std::string& symbol, int minuteScale);

/// Cuts a minute-bar reply into bars by its separators ("},{", ",", colon-quote).
/// A reply in which no record holds a colon-quote pair gives no rows.
BarTable parseMinuteBars(std::string_view reply);

/// DATA: fetch (charset GB2312) and parse.
BarTable DATA(Fetcher& fetcher, const std::string& base, const std::string& symbol, int minuteScale);

}  // namespace zorvik
