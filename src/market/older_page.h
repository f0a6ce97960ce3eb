#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "market/date_time.h"

namespace zorvik {

/// The dates a page of older day, week or month bars asks the day-bar
/// service for: both included, the newest being the date of the oldest
/// stored bar, so that the page's newest bar can be compared with it.
struct OlderPageRange {
    DateTime start;  ///< midnight of the first date asked for
    DateTime end;    ///< midnight of the last date asked for
};

/// The range of the page of dayScale ("day", "week" or "month") bars that
/// ends at `oldestStored` (only its date counts): a year of days, five years
/// of weeks or twenty years of months, each fewer bars than the 320 a reply
/// holds, so the page is never cut short at its older end. Nothing for any
/// other scale (the minute-bar service has no dates to ask for).
std::optional<OlderPageRange> olderPageRange(const std::string& dayScale, const DateTime& oldestStored);

/// The page that ends at `oldestStored` and reaches back to the first
/// year of the market: asked once a page of the usual length held nothing
/// older, since a suspension may be longer than a page.
OlderPageRange pageFromMarketStart(const DateTime& oldestStored);

/// Whether `range` reaches back to the first year of the market, so that a
/// page holding nothing older than its end tells the series' start.
bool reachesMarketStart(const OlderPageRange& range);

/// The date as the day-bar service takes it: "YYYY-MM-DD".
std::string serviceDateText(const DateTime& date);

/// Whether a day-bar reply that holds no bar is the service's answer that
/// it has no dayScale bars in the range asked for: a success code and an
/// empty list under the scale's key ("qfqday":[] or "day":[] for "day"),
/// rather than an error reply (whatever lists it holds), an error page,
/// "null" or garbage, which say nothing about the series.
bool answersNoBars(std::string_view reply, const std::string& dayScale);

/// URL of at most 320 forward-adjusted dayScale bars dated within `range`,
/// the newest of them; otherwise the same request as dayBarsUrl.
std::string olderPageUrl(const std::string& base, const std::string& symbol, const std::string& dayScale,
                         const OlderPageRange& range);

}  // namespace zorvik
