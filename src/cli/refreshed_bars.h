#pragma once

#include <optional>
#include <string>

#include "cli_period.h"
#include "market/bar_table.h"

namespace zorvik {

/// How many of the newest stored bars a panel shows.
inline constexpr int kPanelBars = 320;

/// The bars a panel of symbol at period shows, after refreshing the bar
/// store: the reply downloaded from the period's service is merged into the
/// store (refreshed now) and the newest kPanelBars stored bars are returned.
/// When the reply cannot be read but bars are stored, returns those and says
/// on standard error that they come from the store, as of their last
/// refresh, and why the refresh failed. With no store this run, the bars of
/// the reply as they are. When neither gives bars, says why on standard
/// error and returns nothing.
std::optional<BarTable> refreshedBars(const std::string& symbol, const CliPeriod& period);

}  // namespace zorvik
