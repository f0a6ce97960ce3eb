/*
 * Solves a square linear system by copying it into an augmented matrix, eliminating below the
 * diagonal column by column with no row swaps, then solving from the last unknown up. Both detail
 * steps report failure as false, and the public entry turns any such failure, a size mismatch or a
 * non-finite input into an empty result, so a returned solution holds only finite values.
 */
#include "analysis/solve_linear_system.h"

#include <cmath>

namespace zorvik {

namespace detail {

bool forwardEliminate(AugmentedMatrix& matrix, std::vector<double>* multipliers) {
    const std::size_t m = matrix.size();
    for (std::size_t c = 0; c + 1 < m; ++c) {
        const double pivot = matrix[c][c];
        // No row swap is tried: a zero on the diagonal fails the solve even where a lower row
        // could serve, as in [[0,1],[1,0]].
        if (pivot == 0.0) {
            return false;
        }
        for (std::size_t r = c + 1; r < m; ++r) {
            // f is read from row r before that row is updated, so the updates below cannot change
            // it.
            const double f = matrix[r][c] / pivot;
            if (!std::isfinite(f)) {
                return false;
            }
            if (multipliers) {
                multipliers->push_back(f);
            }
            // Starts at column c because earlier columns are already zero in both rows; j reaches
            // m so the right-hand side is reduced too.
            for (std::size_t j = c; j <= m; ++j) {
                const double product = f * matrix[c][j];
                matrix[r][j] = matrix[r][j] - product;
                if (!std::isfinite(product) || !std::isfinite(matrix[r][j])) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool backSubstitute(const AugmentedMatrix& matrix, std::vector<double>& solution) {
    const std::size_t m = matrix.size();
    solution.assign(m, 0.0);
    // i-- > 0 runs i from m - 1 down to 0 without unsigned wrap; for m = 0 the loop is skipped and
    // an empty solution succeeds.
    for (std::size_t i = m; i-- > 0;) {
        double s = matrix[i][m];
        for (std::size_t j = i + 1; j < m; ++j) {
            s = s - matrix[i][j] * solution[j];
        }
        // This is the only zero test of the last diagonal entry, since the elimination loop stops
        // at c = m - 2.
        if (matrix[i][i] == 0.0) {
            return false;
        }
        s = s / matrix[i][i];
        if (!std::isfinite(s)) {
            return false;
        }
        solution[i] = s;
    }
    return true;
}

}  // namespace detail

std::optional<std::vector<double>> SolveLinearSystem(const std::vector<std::vector<double>>& a,
                                                     const std::vector<double>& b) {
    const std::size_t m = a.size();
    if (b.size() != m) {
        return std::nullopt;
    }
    // An empty system gives an empty matrix, which both steps accept, so the result is an empty
    // vector.
    detail::AugmentedMatrix matrix(m);
    for (std::size_t i = 0; i < m; ++i) {
        if (a[i].size() != m) {
            return std::nullopt;
        }
        matrix[i].reserve(m + 1);
        matrix[i].assign(a[i].begin(), a[i].end());
        matrix[i].push_back(b[i]);
        // The right-hand side entry was just appended, so b is checked along with the row of a.
        for (double value : matrix[i]) {
            if (!std::isfinite(value)) {
                return std::nullopt;
            }
        }
    }
    std::vector<double> solution;
    // No multipliers are collected here, hence nullptr.
    if (!detail::forwardEliminate(matrix, nullptr) || !detail::backSubstitute(matrix, solution)) {
        return std::nullopt;
    }
    return solution;
}

}  // namespace zorvik
