#pragma once

#include <optional>
#include <string>

#include "scan/security_evaluation.h"

namespace zorvik {

/// Bars a period needs for its two newest bars to have trend values (MSTB
/// fits from bar 146 on): a trend's direction compares the newest value with
/// the one before, and an empty one gives no direction and no vote.
inline constexpr int kMinimumScanBars = 147;

/// Why the bars cannot be evaluated, naming the first period with fewer than
/// kMinimumScanBars bars ("fewer than 147 30m bars (100)"); nothing when every
/// period has enough.
std::optional<std::string> tooFewBars(const ScanBars& bars);

/// The panel of the first period with fewer than kMinimumScanBars bars.
std::optional<std::size_t> shortPeriod(const ScanBars& bars);

}  // namespace zorvik
