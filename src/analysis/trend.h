#pragma once

#include <optional>
#include <vector>

#include "analysis/trend_table.h"
#include "market/bar_table.h"

namespace zorvik {

/// Which BarTable column a fit or average reads.
enum class BarColumn { Open, High, Low, Close, Volume };

/// Mean of the non-empty cells in rows endRow - span .. endRow; nothing when
/// no cell counted. Rows outside the table count as empty.
std::optional<double> TrailingAverage(const BarTable& table, BarColumn column, int span, int endRow);

/// Gaussian elimination without pivoting, then back substitution. `a` is m×m
/// (row-major vectors), `b` has m entries. Nothing when a pivot is zero or a
/// value stops being finite.
std::optional<std::vector<double>> SolveLinearSystem(const std::vector<std::vector<double>>& a,
                                                     const std::vector<double>& b);

/// Least-squares polynomial of `degree` through (x, y): coefficients c0..cdegree.
std::optional<std::vector<double>> PolynomialRegression(const std::vector<double>& x,
                                                        const std::vector<double>& y, int degree);

/// Fit over rows endRow - span .. endRow placed at x = 1 .. span + 1; empty
/// cells count as 0.
std::optional<std::vector<double>> POLY(const BarTable& table, BarColumn column, int span, int endRow,
                                        int degree);

/// Builds the trend table of the newest barsShown + 1 bars.
TrendTable MSTB(const BarTable& bars, int barsShown);

}  // namespace zorvik
