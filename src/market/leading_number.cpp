#include "market/leading_number.h"

#include <charconv>

namespace zorvik {

double leadingNumber(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos;
    std::size_t digits = 0;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0.0;

    // from_chars never consults the locale; the fixed format stops it from
    // taking an exponent, and the span holds only what was matched above.
    double value = 0.0;
    auto [end, error] =
        std::from_chars(text.data() + start, text.data() + pos, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large has no sensible double.
        return 0.0;
    }
    if (error != std::errc()) return 0.0;
    return negative ? -value : value;
}

}  // namespace zorvik
