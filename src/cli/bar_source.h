#pragma once

#include <optional>
#include <string>

#include "cli_period.h"
#include "market/bar_table.h"

namespace zorvik {

/// Where a command's bars come from. Exactly one of symbol and input is set.
struct BarRequest {
    CliPeriod period;
    std::optional<std::string> symbol;  ///< the bars of the store after a refresh, e.g. "sh000001"
    std::optional<std::string> input;   ///< path of a saved reply, GBK bytes
    bool offline = false;               ///< symbol only: the stored bars, without a download
};

/// The bars of the request: of a symbol, the newest kPanelBars of the bar store
/// (see refreshedBars; offline, only the stored ones); of a saved reply, the
/// bars it holds, without touching the store. When there are none, says why
/// on standard error and returns nothing.
std::optional<BarTable> loadBars(const BarRequest& request);

}  // namespace zorvik
