#pragma once

#include <optional>
#include <string>

#include "market/fetcher.h"

namespace zorvik {

/// Fetcher over libcurl: POST with the one form header and an empty body,
/// TLS verification on, connect time-out 5 s, total 20 s, body cap 16 MiB.
class CurlFetcher final : public Fetcher {
public:
    std::string FetchText(const std::string& url, Charset charset) override;
};

/// Downloads url; on a completed transfer with HTTP status 200 returns the raw
/// body, otherwise nothing. Same limits as CurlFetcher.
std::optional<std::string> fetchRawOk(const std::string& url);

}  // namespace zorvik
