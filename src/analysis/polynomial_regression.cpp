#include "analysis/polynomial_regression.h"

#include <cmath>

#include "analysis/solve_linear_system.h"

namespace zorvik {

namespace detail {

std::optional<std::vector<std::vector<double>>> powerColumns(const std::vector<double>& x, int degree) {
    std::vector<std::vector<double>> columns;
    columns.reserve(static_cast<std::size_t>(degree) + 1);
    columns.emplace_back(x.size(), 1.0);
    // Column by column, so a degree far beyond what the abscissae allow stops
    // at the first overflowing power instead of allocating the whole matrix.
    for (int p = 1; p <= degree; ++p) {
        std::vector<double> column(x.size());
        const std::vector<double>& below = columns.back();
        for (std::size_t k = 0; k < x.size(); ++k) {
            column[k] = below[k] * x[k];
            if (!std::isfinite(column[k])) {
                return std::nullopt;
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<std::vector<double>> normalMatrix(const std::vector<std::vector<double>>& columns) {
    const std::size_t m = columns.size();
    std::vector<std::vector<double>> a(m, std::vector<double>(m));
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            double sum = 0.0;
            for (std::size_t k = 0; k < columns[i].size(); ++k) {
                sum = sum + columns[j][k] * columns[i][k];
            }
            a[i][j] = sum;
        }
    }
    return a;
}

std::vector<double> normalRightHandSide(const std::vector<std::vector<double>>& columns,
                                        const std::vector<double>& y) {
    std::vector<double> b(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        double sum = 0.0;
        for (std::size_t k = 0; k < y.size(); ++k) {
            sum = sum + columns[i][k] * y[k];
        }
        b[i] = sum;
    }
    return b;
}

}  // namespace detail

std::optional<std::vector<double>> PolynomialRegression(const std::vector<double>& x,
                                                        const std::vector<double>& y, int degree) {
    // With more unknowns than points the normal matrix is singular; refusing
    // here also bounds the work by the number of points.
    if (degree < 0 || x.size() != y.size() || static_cast<std::size_t>(degree) >= x.size()) {
        return std::nullopt;
    }
    const auto columns = detail::powerColumns(x, degree);
    if (!columns) {
        return std::nullopt;
    }
    return SolveLinearSystem(detail::normalMatrix(*columns), detail::normalRightHandSide(*columns, y));
}

}  // namespace zorvik
