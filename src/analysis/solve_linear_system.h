#pragma once

#include <optional>
#include <vector>

namespace zorvik {

/// Gaussian elimination without pivoting, then back substitution. `a` is m×m
/// (row-major vectors), `b` has m entries. Nothing when a pivot is zero or a
/// value stops being finite.
std::optional<std::vector<double>> SolveLinearSystem(const std::vector<std::vector<double>>& a,
                                                     const std::vector<double>& b);

}  // namespace zorvik

namespace zorvik::detail {

/// An augmented system: m rows of m + 1 doubles, the last column the right-hand side.
using AugmentedMatrix = std::vector<std::vector<double>>;

/// Forward elimination without pivoting, in place. For pivot column c and row
/// r > c the multiplier f = M(r, c) / M(c, c) is taken before row r changes,
/// then M(r, j) -= f·M(c, j) for j = c .. m. When `multipliers` is given, each
/// f is appended in the order it is used (c ascending, then r ascending).
/// False when a pivot is zero or a value stops being finite.
bool forwardEliminate(AugmentedMatrix& matrix, std::vector<double>* multipliers);

/// Back substitution on an eliminated augmented matrix, last unknown first.
/// False when a pivot is zero or a value stops being finite.
bool backSubstitute(const AugmentedMatrix& matrix, std::vector<double>& solution);

}  // namespace zorvik::detail
