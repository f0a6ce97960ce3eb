#pragma once

#include <optional>
#include <string>

#include "scan/security_evaluation.h"

namespace zorvik {

/// Bars a period needs for its newest bar to have trend values (MSTB fits
/// from bar 145 on); with fewer, the empty trends would read as 0 and cast
/// bull votes that no trend earned.
inline constexpr int kMinimumScanBars = 146;

/// Why the bars cannot be evaluated, naming the first period with fewer than
/// kMinimumScanBars bars ("only 100 30m bars (146 needed)"); nothing when every
/// period has enough.
std::optional<std::string> tooFewBars(const ScanBars& bars);

}  // namespace zorvik
