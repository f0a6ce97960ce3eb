#pragma once

#include <vector>

#include "analysis/fixed_window_fit.h"
#include "analysis/trend_table.h"
#include "market/bar_table.h"

namespace zorvik {

/// The 60-close average reaches 59 bars back and the fits 144; both
/// thresholds are strict, so the first average is at bar 60 and the first
/// fits at bar 145.
inline constexpr int kAverageReach = 59;
inline constexpr int kFitReach = detail::FixedWindowFit::kPoints - 1;

/// The closes of the bars, an empty close as 0, as the fits take them.
std::vector<double> closesOf(const BarTable& bars);

/// Copies a bar's date, prices and volume into a trend row.
void copyBarInto(const Bar& bar, TrendRow& row);

/// Writes each row's run count: the rows in a row, from the table's first
/// on, whose low lies above the main trend (empty cells count as 0).
void countRuns(TrendTable& table);

}  // namespace zorvik
