#include "analysis/polynomial_value.h"

#include <cmath>

namespace zorvik {

namespace {

double power(double x, std::size_t exponent) {
    double result = 1.0;
    for (std::size_t i = 0; i < exponent; ++i) {
        result = result * x;
    }
    return result;
}

}  // namespace

std::optional<double> polynomialValue(std::span<const double> coefficients, double x) {
    if (coefficients.empty()) {
        return std::nullopt;
    }
    const std::size_t degree = coefficients.size() - 1;
    // Starting from the highest term itself (not from 0) keeps the sign of a
    // zero result exactly as the written sum gives it.
    double value = coefficients[degree] * power(x, degree);
    for (std::size_t p = degree; p-- > 0;) {
        value = value + coefficients[p] * power(x, p);
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace zorvik
