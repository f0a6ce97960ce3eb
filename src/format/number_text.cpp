#include "format/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zorvik {

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    if (!std::isfinite(scaled)) return value;
    // nearbyint follows the default rounding mode, ties to even.
    double rounded = std::nearbyint(scaled) / scale;
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

std::int64_t divideHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    const std::int64_t remainder = numerator % denominator;
    // The remainder has the numerator's sign; compare its magnitude with half.
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

std::string shortestText(double value) {
    if (value == 0.0) value = 0.0;  // prints -0 as 0
    // Fixed notation, never an exponent, so volumes of 10^9 read as digits. The
    // longest such text, minus the smallest subnormal, has 327 characters.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string surfaceNumber(double value) {
    std::string digits = shortestText(value);
    if (!digits.empty() && digits.front() == '-') return digits + " ";
    return " " + digits + " ";
}

std::string fixedText(double value, int decimals) {
    double rounded = roundHalfEven(value, decimals);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text(buffer);
    // A value that rounds to zero prints without a minus sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string percentText(double ratio) {
    return fixedText(ratio * 100.0, 1) + "%";
}

}  // namespace zorvik
