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

/// Least-squares polynomial of `degree` through (x, y): coefficients c0..cdegree
/// from the normal equations, solved by SolveLinearSystem. Nothing when the
/// sizes differ, degree is negative or not below the number of points (the
/// normal matrix would be singular), or the solve fails.
std::optional<std::vector<double>> PolynomialRegression(const std::vector<double>& x,
                                                        const std::vector<double>& y, int degree);

/// Longest window POLY accepts, in rows back from the end row.
inline constexpr int kMaxFitSpan = 32766;

/// Fit over rows endRow - span .. endRow placed at x = 1 .. span + 1; empty
/// cells and rows outside the table count as 0. Nothing when span is outside
/// 0 .. kMaxFitSpan or the fit fails.
std::optional<std::vector<double>> POLY(const BarTable& table, BarColumn column, int span, int endRow,
                                        int degree);

/// Builds the trend table of the newest barsShown + 1 bars: prices and volume
/// copied, the 60-close average from bar 60 on, the degree-5 and degree-4 fits
/// over the 145 closes ending at a bar (evaluated at that bar) from bar 145 on,
/// and the run of rows whose low lies above the main trend. Leading rows
/// without a source bar stay empty; a negative barsShown gives no rows.
TrendTable MSTB(const BarTable& bars, int barsShown);

}  // namespace zorvik
