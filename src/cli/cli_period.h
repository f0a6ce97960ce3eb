#pragma once

#include <optional>
#include <string>

#include "barstore/bar_period.h"

namespace zorvik {

/// A period as the readers know it: minute bars (5, 15, 30, 60 minutes per
/// bar) or day bars ("day", "week", "month").
struct CliPeriod {
    std::string name;  ///< as the command line spells it, e.g. "30m"
    std::optional<int> minuteScale;
    std::string dayScale;
    BarPeriod stored = BarPeriod::Day;  ///< the series of the bar store that keeps these bars
};

/// The period names the command line accepts, for help texts.
inline constexpr const char* kCliPeriodNames = "5m, 15m, 30m, 60m, day, week or month";

/// Reads "5m", "15m", "30m", "60m", "day", "week" or "month"; nothing for any other text.
std::optional<CliPeriod> parseCliPeriod(const std::string& text);

}  // namespace zorvik
