#pragma once

#include <optional>
#include <string>

#include "cli_period.h"
#include "market/bar_table.h"
#include "refreshed_bars.h"

namespace zorvik {

/// Where a command's bars come from. Exactly one of symbol and input is set.
struct BarRequest {
    CliPeriod period;
    std::optional<std::string> symbol;  ///< the bars of the store after a refresh, e.g. "sh000001"
    std::optional<std::string> input;   ///< path of a saved reply, GBK bytes
    bool offline = false;               ///< symbol only: the stored bars, without a download
    std::optional<DateTime> end;        ///< symbol only: the bars up to this date (every date when empty)
    int count = kPanelBars;             ///< symbol only: how many stored bars, the newest up to end
};

/// The bars of the request: of a symbol, the newest `count` stored bars up
/// to `end` (see refreshedBars; offline, only the stored ones); of a saved reply, the
/// bars it holds, without touching the store. When there are none, says why
/// on standard error and returns nothing.
std::optional<BarTable> loadBars(const BarRequest& request);

}  // namespace zorvik
