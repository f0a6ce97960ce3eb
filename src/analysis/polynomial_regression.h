#pragma once

#include <optional>
#include <vector>

namespace zorvik {

/// Least-squares polynomial of `degree` through (x, y): coefficients c0..cdegree
/// from the normal equations, solved by SolveLinearSystem. Nothing when the
/// sizes differ, degree is negative or not below the number of points (the
/// normal matrix would be singular), or the solve fails.
std::optional<std::vector<double>> PolynomialRegression(const std::vector<double>& x,
                                                        const std::vector<double>& y, int degree);

}  // namespace zorvik

namespace zorvik::detail {

/// Columns of the design matrix: columns[p][k] = x(k)^p for p = 0 .. degree.
/// Each power is the one below times x(k), so for whole x with x^p < 2^53
/// (every abscissa 1 .. 145 up to the fifth power) the value is exact and
/// equals std::pow. Nothing when a power stops being finite.
std::optional<std::vector<std::vector<double>>> powerColumns(const std::vector<double>& x, int degree);

/// A(i, j) = Σ X(k, j)·X(k, i), each sum from 0 in ascending k.
std::vector<std::vector<double>> normalMatrix(const std::vector<std::vector<double>>& columns);

/// b(i) = Σ X(k, i)·y(k), each sum from 0 in ascending k.
std::vector<double> normalRightHandSide(const std::vector<std::vector<double>>& columns,
                                        const std::vector<double>& y);

}  // namespace zorvik::detail
