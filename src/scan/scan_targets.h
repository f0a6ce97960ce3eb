#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/code_directory.h"
#include "market/current_security.h"
#include "scan/scan_result.h"
#include "watchlist/watch_record.h"

namespace zorvik {

/// The watchlist's securities in list order, each symbol once (its first
/// record). The name and code are the record's; an empty one is taken from
/// the directory record whose MarketSymbol is the symbol, else the code is
/// the symbol's digits. A damaged record keeps whatever symbol it holds, even
/// none, and is reported when scanned.
std::vector<ScanTarget> watchlistTargets(std::span<const WatchRecord> records,
                                         const CodeDirectory& directory);

/// The securities of the given symbols in the given order, each once, named
/// from the directory as watchlistTargets does.
std::vector<ScanTarget> symbolTargets(std::span<const std::string> symbols, const CodeDirectory& directory);

/// Every security of the directory in its order, under its MarketSymbol,
/// each symbol once.
std::vector<ScanTarget> directoryTargets(const CodeDirectory& directory);

/// The pieces of a comma-separated list with blanks around them trimmed;
/// empty pieces are dropped.
std::vector<std::string> splitSymbolList(std::string_view list);

}  // namespace zorvik
