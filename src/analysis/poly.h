#pragma once

#include <optional>
#include <vector>

#include "analysis/bar_column.h"
#include "market/bar_table.h"

namespace zorvik {

/// Longest window POLY accepts, in rows back from the end row.
inline constexpr int kMaxFitSpan = 32766;

/// Fit over rows endRow - span .. endRow placed at x = 1 .. span + 1; empty
/// cells and rows outside the table count as 0. Nothing when span is outside
/// 0 .. kMaxFitSpan or the fit fails.
std::optional<std::vector<double>> POLY(const BarTable& table, BarColumn column, int span, int endRow,
                                        int degree);

}  // namespace zorvik
