#include "storage/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace zorvik {
namespace {

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";  // U+FFFD

// How many input bytes one unconvertible sequence at the start of `rest` spans.
using BadSequenceLength = std::size_t (*)(std::string_view rest);

// Converts with iconv, replacing each input sequence it cannot convert by
// `replacement` and going on, so one bad byte never loses the rest.
std::string convert(const char* to, const char* from, std::string_view input, std::string_view replacement,
                    BadSequenceLength badLength) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::vector<char> buffer(4096);
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): skip and mark.
        out.append(replacement);
        std::size_t step = std::clamp<std::size_t>(badLength({in, inLeft}), 1, inLeft);
        in += step;
        inLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence a lead byte announces (1 for a stray byte).
std::size_t announcedLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

// A bad UTF-8 sequence is its lead byte and the continuation bytes that
// follow it, at most as many as announced: a character GBK lacks costs one
// "?", and a broken lead never swallows the valid text after it.
std::size_t badUtf8Length(std::string_view rest) {
    std::size_t announced = announcedLength(static_cast<unsigned char>(rest[0]));
    std::size_t length = 1;
    while (length < announced && length < rest.size() && isContinuation(rest[length])) ++length;
    return length;
}

// In GBK a bad byte is skipped alone; the next one may start a character.
std::size_t badGbkLength(std::string_view) {
    return 1;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    return convert("UTF-8", "GBK", gbk, kUtf8Replacement, badGbkLength);
}

std::string utf8ToGbk(std::string_view utf8) {
    return convert("GBK", "UTF-8", utf8, "?", badUtf8Length);
}

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        }
        if (length == 0) {
            out += kUtf8Replacement;
            ++i;
            continue;
        }
        std::size_t good = 1;
        while (good < length && i + good < bytes.size()) {
            auto c = static_cast<unsigned char>(bytes[i + good]);
            unsigned char min = good == 1 ? low : 0x80;
            unsigned char max = good == 1 ? high : 0xBF;
            if (c < min || c > max) break;
            ++good;
        }
        if (good == length) {
            out.append(bytes.substr(i, length));
        } else {
            out += kUtf8Replacement;
        }
        i += good;
    }
    return out;
}

}  // namespace zorvik
