#pragma once

#include <optional>
#include <vector>

#include "alerts/alert.h"

namespace zorvik {

/// What one sight does to a trend alert.
struct TrendStep {
    enum class Outcome {
        Ignored,   ///< not watched (subject or period not chosen), no newer bar than the last sight
        Observed,  ///< recorded: a first sight, an unchanged direction, or no direction (0)
        Fired,     ///< the direction turned on a newer completed bar
    };
    Outcome outcome = Outcome::Ignored;
    Alert alert;  ///< lastTrend after the sight; unchanged when Ignored
    /// Fired: the sight before, whose bar dates the previous direction.
    std::optional<TrendSight> previous;
};

/// Applies a sight on a completed bar to a trend alert. It fires once per
/// completed bar and direction: when the direction (+1/-1) differs from the
/// last one recorded for the subject and period on an older bar. A sight
/// without a direction (0) moves the bar on and keeps the last direction.
TrendStep observeTrendSight(const Alert& alert, const TrendSight& sight);

}  // namespace zorvik
