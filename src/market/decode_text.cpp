/*
 * Turns a reply body into UTF-8: GB2312 through gbkToUtf8, any other charset through validUtf8.
 */
#include "market/fetcher.h"
#include "storage/text_codec.h"

namespace zorvik {

std::string DecodeText(std::string_view body, Charset charset) {
    if (charset == Charset::Gb2312) return gbkToUtf8(body);
    return validUtf8(body);
}

}  // namespace zorvik
