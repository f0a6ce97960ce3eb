#pragma once

#include <chrono>
#include <string>

#include "cli_period.h"
#include "market/bar_table.h"

namespace zorvik {

/// A reply of a market service as the readers found it.
struct BarDownload {
    BarTable bars;                       ///< the bars the reader found, sound or not
    std::string problem;                 ///< why the reply is not one the store takes; empty when it is
    std::chrono::sys_seconds started{};  ///< when the download began, the refresh time it stores
};

/// Downloads the newest bars of symbol at period from the period's service
/// (URLs from the ZORVIK_* environment) and reads them.
BarDownload downloadBars(const std::string& symbol, const CliPeriod& period);

}  // namespace zorvik
