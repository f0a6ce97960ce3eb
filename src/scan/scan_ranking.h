#pragma once

#include <vector>

#include "scan/scan_result.h"

namespace zorvik {

/// Orders the results for the scan table: evaluated securities first, by
/// bull votes (most first), then bear votes (fewest first), then symbol;
/// then the securities that could not be evaluated, by symbol.
void rankScanResults(std::vector<ScanResult>& results);

}  // namespace zorvik
