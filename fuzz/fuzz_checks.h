#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zorvik::fuzz {

/// Stops the run when a property of the code under test does not hold, so
/// libFuzzer keeps the input as a finding like any crash.
inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

/// True when text is well-formed UTF-8: no stray or missing continuation
/// bytes, overlong forms, surrogates or code points above U+10FFFF. Written
/// apart from the decoder it checks.
inline bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t point = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2;
                point = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                point = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                point = lead & 0x07;
            } else {
                return false;
            }
            if (text.size() - i < length) return false;
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) return false;
                point = (point << 6) | (next & 0x3F);
            }
            static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (point < kSmallest[length] || point > 0x10FFFF) return false;
            if (point >= 0xD800 && point <= 0xDFFF) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace zorvik::fuzz
