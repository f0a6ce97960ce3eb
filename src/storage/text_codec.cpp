#include "storage/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace zorvik {
namespace {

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
    return convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", badGbkLength);
}

std::string utf8ToGbk(std::string_view utf8) {
    return convert("GBK", "UTF-8", utf8, "?", badUtf8Length);
}

}  // namespace zorvik
