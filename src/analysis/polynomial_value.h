#pragma once

#include <optional>
#include <span>

namespace zorvik {

/// Value at `x` of the polynomial with coefficients c(0) .. c(d) (c(p)
/// multiplies x^p), summed in one fixed order: c(d)·x^d + c(d−1)·x^(d−1) + …
/// + c(1)·x + c(0), left to right, each x^p by repeated multiplication (exact
/// for whole x while x^p < 2^53, e.g. x = 145 up to p = 5). Nothing for no
/// coefficients or a non-finite value.
std::optional<double> polynomialValue(std::span<const double> coefficients, double x);

}  // namespace zorvik
