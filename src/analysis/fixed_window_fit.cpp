#include "analysis/fixed_window_fit.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/polynomial_regression.h"
#include "analysis/polynomial_value.h"
#include "analysis/solve_linear_system.h"

namespace zorvik::detail {

namespace {

std::vector<double> abscissae() {
    std::vector<double> x(FixedWindowFit::kPoints);
    for (std::size_t k = 0; k < x.size(); ++k) {
        x[k] = static_cast<double>(k + 1);
    }
    return x;
}

}  // namespace

const FixedWindowFit& FixedWindowFit::instance() {
    static const FixedWindowFit fit;
    return fit;
}

FixedWindowFit::FixedWindowFit() {
    const std::vector<double> x = abscissae();
    if (const auto columns = powerColumns(x, kMaxUnknowns - 1)) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            for (std::size_t p = 0; p < columns->size(); ++p) {
                m_powers[k][p] = (*columns)[p][k];
            }
        }
    }
    m_degree5 = factor(x, 5);
    m_degree4 = factor(x, 4);
}

FixedWindowFit::Factored FixedWindowFit::factor(const std::vector<double>& x, int degree) {
    Factored factored;
    factored.unknowns = degree + 1;
    const auto columns = powerColumns(x, degree);
    if (!columns) {
        return factored;
    }
    // The right-hand column is a placeholder: elimination never lets it
    // influence the matrix part, which is all that is kept.
    AugmentedMatrix matrix = normalMatrix(*columns);
    for (auto& row : matrix) {
        for (double value : row) {
            if (!std::isfinite(value)) {
                return factored;
            }
        }
        row.push_back(0.0);
    }
    std::vector<double> multipliers;
    if (!forwardEliminate(matrix, &multipliers)) {
        return factored;
    }
    std::copy(multipliers.begin(), multipliers.end(), factored.multipliers.begin());
    for (int i = 0; i < factored.unknowns; ++i) {
        if (matrix[i][i] == 0.0) {
            return factored;
        }
        for (int j = 0; j < factored.unknowns; ++j) {
            factored.upper[i][j] = matrix[i][j];
        }
    }
    factored.usable = true;
    return factored;
}

std::optional<double> FixedWindowFit::endPoint(const Factored& factored,
                                               const std::array<double, kMaxUnknowns>& b) {
    if (!factored.usable) {
        return std::nullopt;
    }
    const int m = factored.unknowns;
    std::array<double, kMaxUnknowns> rhs = b;
    std::size_t next = 0;
    for (int c = 0; c + 1 < m; ++c) {
        for (int r = c + 1; r < m; ++r) {
            const double product = factored.multipliers[next++] * rhs[c];
            rhs[r] = rhs[r] - product;
        }
    }
    std::array<double, kMaxUnknowns> solution{};
    for (int i = m - 1; i >= 0; --i) {
        double s = rhs[i];
        for (int j = i + 1; j < m; ++j) {
            s = s - factored.upper[i][j] * solution[j];
        }
        solution[i] = s / factored.upper[i][i];
    }
    // The matrix part is finite with non-zero pivots, so a value that stops
    // being finite anywhere on the right-hand side stays so up to the
    // solution: checking the solution fails exactly the fits the general
    // solver fails.
    for (int i = 0; i < m; ++i) {
        if (!std::isfinite(solution[i])) {
            return std::nullopt;
        }
    }
    return polynomialValue(std::span<const double>(solution.data(), static_cast<std::size_t>(m)),
                           static_cast<double>(kPoints));
}

FixedWindowFit::EndPoints FixedWindowFit::endPoints(const double* y) const {
    // One pass gives b(0..5) of the degree-5 fit; b(0..4) of the degree-4 fit
    // are the same sums of the same products, so they are shared.
    // Six named sums stay in registers; an indexed array would be stored and
    // reloaded on every step.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0, b4 = 0.0, b5 = 0.0;
    for (int k = 0; k < kPoints; ++k) {
        const auto& powers = m_powers[k];
        const double value = y[k];
        b0 = b0 + powers[0] * value;
        b1 = b1 + powers[1] * value;
        b2 = b2 + powers[2] * value;
        b3 = b3 + powers[3] * value;
        b4 = b4 + powers[4] * value;
        b5 = b5 + powers[5] * value;
    }
    const std::array<double, kMaxUnknowns> b = {b0, b1, b2, b3, b4, b5};
    return {endPoint(m_degree5, b), endPoint(m_degree4, b)};
}

}  // namespace zorvik::detail
