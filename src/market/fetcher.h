#pragma once

#include <string>
#include <string_view>

namespace zorvik {

/// Character sets the services' replies are decoded from.
enum class Charset { Gb2312 = 0, Utf8 = 1 };

/// Downloads a URL and returns the reply body decoded to UTF-8 text.
/// Any failure gives empty text; implementations never throw.
class Fetcher {
public:
    virtual ~Fetcher() = default;
    virtual std::string FetchText(const std::string& url, Charset charset) = 0;
};

/// Decodes raw body bytes: GBK (a superset of GB2312) or UTF-8, to UTF-8.
/// Bytes that do not decode are replaced, never dropped silently to nothing.
std::string DecodeText(std::string_view body, Charset charset);

}  // namespace zorvik
