#pragma once

#include <optional>

#include "scan/scan_bar_source.h"
#include "scan/scan_result.h"

namespace zorvik {

/// Scans one security: loads its three periods (all of them, so that every
/// sound download is stored even when another fails), then evaluates them or
/// says why it cannot: an unknown symbol, the failures of its periods, or too
/// few bars. Nothing when the scan was stopped before a download it needed.
std::optional<ScanResult> scanSecurity(ScanBarSource& source, const ScanTarget& target);

}  // namespace zorvik
