#pragma once

#include <optional>
#include <string>

#include "cli_period.h"
#include "market/bar_table.h"
#include "market/date_time.h"

namespace zorvik {

/// How many of the newest stored bars a panel shows.
inline constexpr int kPanelBars = 320;

/// "the day bars of sh600519", and " up to 2024-06-14" when end is set.
std::string seriesName(const std::string& symbol, const CliPeriod& period,
                       const std::optional<DateTime>& end = std::nullopt);

/// The bars a panel of symbol at period shows, after refreshing the bar
/// store: the reply downloaded from the period's service is merged into the
/// store (refreshed now) and the newest `count` stored bars up to `end`
/// (every date when empty) are returned.
/// When the reply cannot be read but bars are stored, returns those and says
/// on standard error that they come from the store, as of their last
/// refresh, and why the refresh failed. With no store this run, the bars of
/// the reply as they are. When neither gives bars, says why on standard
/// error and returns nothing.
std::optional<BarTable> refreshedBars(const std::string& symbol, const CliPeriod& period,
                                      const std::optional<DateTime>& end = std::nullopt,
                                      int count = kPanelBars);

}  // namespace zorvik
