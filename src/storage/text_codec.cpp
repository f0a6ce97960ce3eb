#include "storage/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace zorvik {
namespace {

// Converts with iconv, replacing each input sequence it cannot convert by
// `replacement` and going on, so one bad byte never loses the rest.
std::string convert(const char* to, const char* from, std::string_view input, std::string_view replacement,
                    std::size_t badInputStep) {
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
        std::size_t step = std::min(badInputStep, inLeft);
        in += step;
        inLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

// Length of the UTF-8 sequence starting with lead byte c (1 for a stray byte).
std::size_t utf8Length(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2) return 2;
    return 1;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    return convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", 1);
}

std::string utf8ToGbk(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    // Convert piecewise so that an unconvertible character costs only itself.
    while (i < utf8.size()) {
        std::size_t len = utf8Length(static_cast<unsigned char>(utf8[i]));
        if (i + len > utf8.size()) len = utf8.size() - i;
        std::string_view one = utf8.substr(i, len);
        if (len == 1 && static_cast<unsigned char>(one[0]) < 0x80) {
            out.push_back(one[0]);
        } else {
            std::string piece = convert("GBK", "UTF-8", one, "?", len);
            out += piece.empty() ? std::string("?") : piece;
        }
        i += len;
    }
    return out;
}

}  // namespace zorvik
