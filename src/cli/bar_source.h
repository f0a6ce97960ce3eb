#pragma once

#include <optional>
#include <string>

#include "cli_period.h"
#include "market/bar_table.h"

namespace zorvik {

/// Where a command's bars come from. Exactly one of symbol and input is set.
struct BarRequest {
    CliPeriod period;
    std::optional<std::string> symbol;  ///< downloaded, e.g. "sh000001"
    std::optional<std::string> input;   ///< path of a saved reply, GBK bytes
};

/// The bars of the request: downloaded from the service of the period (URLs
/// from the ZORVIK_* environment) or read from the saved reply. When the file
/// cannot be read, the download fails or the reply holds no bars, says so on
/// standard error and returns nothing.
std::optional<BarTable> loadBars(const BarRequest& request);

}  // namespace zorvik
