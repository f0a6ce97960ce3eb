#pragma once

#include <optional>
#include <vector>

#include "alerts/alert.h"
#include "market/bar_table.h"
#include "market/trading_clock.h"
#include "scan/security_evaluation.h"

namespace zorvik {

/// What the trend alerts of one security see at a moment: the directions
/// of each period's newest completed bar, and the vote majority.
struct TrendSnapshot {
    std::vector<TrendSight> sights;
    /// The close of each period's newest completed bar (0 without one); the
    /// votes' is the 30-minute bar's, as they are dated by it.
    PeriodPrices closes{};
};

/// The main and secondary trend directions on the newest completed bar of
/// one period's bars (row 0 = oldest), exactly as the readout's arrows show
/// them: the sign of the trend's change against the bar before. A
/// still-forming bar at the end (see completedBars) is left out. Nothing
/// when too few completed bars give a trend.
std::vector<TrendSight> periodTrendSights(const BarTable& bars, AlertPeriod period, UnixSeconds now);

/// The sights of all three periods (30 minutes, 60 minutes, day, as
/// ScanBars holds them) and the majority of the evaluation's votes (多方
/// more than 空方: +1; fewer: -1; as many: 0) over their completed bars,
/// dated by the newest completed 30-minute bar.
TrendSnapshot trendSnapshot(const ScanBars& bars, UnixSeconds now);

}  // namespace zorvik
