#pragma once

#include <cstdint>
#include <string>

namespace zorvik {

/// Rounds to `decimals` places, halves to the even neighbour.
double roundHalfEven(double value, int decimals);

/// numerator / denominator rounded to a whole number, halves to the even
/// neighbour, in integer arithmetic: 1225 / 10 is 122, 1235 / 10 is 124.
/// The denominator must be positive.
std::int64_t divideHalfEven(std::int64_t numerator, std::int64_t denominator);

/// Shortest plain decimal text that reads back as the same double, never with
/// an exponent ("10", "10.5", "-0.25", "1500000000", "0.0001").
std::string shortestText(double value);

/// A number as a drawing surface prints it: one blank where a minus sign would
/// stand (or the minus), the shortest text, one trailing blank: " 10 ", "-5 ".
std::string surfaceNumber(double value);

/// value with exactly `decimals` decimals, halves to even ("0.000" style).
std::string fixedText(double value, int decimals);

/// A ratio as a percentage with one decimal: 0.0523 -> "5.2%", -0.0049 -> "-0.5%".
std::string percentText(double ratio);

}  // namespace zorvik
