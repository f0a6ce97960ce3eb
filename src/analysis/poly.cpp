/*
 * Takes the values of one column in a window ending at endRow and fits a least-squares polynomial
 * to them. The abscissae count from 1 at the window's oldest row.
 */
#include "analysis/poly.h"

#include "analysis/polynomial_regression.h"

namespace zorvik {

std::optional<std::vector<double>> POLY(const BarTable& table, BarColumn column, int span, int endRow,
                                        int degree) {
    // The cap bounds the span + 1 points that are allocated.
    if (span < 0 || span > kMaxFitSpan) {
        return std::nullopt;
    }
    const std::size_t n = static_cast<std::size_t>(span) + 1;
    std::vector<double> x(n);
    std::vector<double> y(n);
    // Example: span 2 and endRow 1 read rows -1, 0 and 1; row -1 lies outside the table and gives
    // 0.
    const std::int64_t firstRow = static_cast<std::int64_t>(endRow) - span;
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = static_cast<double>(k + 1);
        y[k] = valueOr0(detail::cellAt(table, column, firstRow + static_cast<std::int64_t>(k)));
    }
    return PolynomialRegression(x, y, degree);
}

}  // namespace zorvik
