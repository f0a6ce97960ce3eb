#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "market/fetcher.h"

namespace zorvik {

/// Bounds of one transfer. The defaults are the program's; tests pass
/// smaller ones to reach the time-out quickly.
struct FetchLimits {
    std::chrono::milliseconds connectTimeout{5000};  ///< until the connection stands
    std::chrono::milliseconds totalTimeout{20000};   ///< whole transfer
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;  ///< a longer body fails the transfer
};

/// Fetcher over libcurl: POST with the one form header and an empty body,
/// TLS verification on, http and https only, no redirects. The HTTP status is
/// not examined; a failed, timed-out, truncated or oversized transfer gives
/// empty text.
class CurlFetcher final : public Fetcher {
public:
    explicit CurlFetcher(FetchLimits limits = {});
    std::string FetchText(const std::string& url, Charset charset) override;
    FetchReply fetch(const std::string& url, Charset charset) override;
    FetchReply fetch(const std::string& url, Charset charset, const std::atomic<bool>& cancel) override;

private:
    FetchReply fetchUnless(const std::string& url, Charset charset, const std::atomic<bool>* cancel);

    FetchLimits m_limits;
};

/// Downloads url with GET; on a completed transfer with HTTP status 200
/// returns the raw body bytes, otherwise nothing. Setting `*aborted` ends the
/// transfer within a fraction of a second, with nothing.
std::optional<std::string> fetchRawOk(const std::string& url, FetchLimits limits = {},
                                      const std::atomic<bool>* aborted = nullptr);

/// Loads libcurl now rather than at the first transfer. libcurl is loaded on
/// first use, as it takes long to load; a program about to download calls
/// this on a thread of its own beside work that needs no network.
void loadCurl();

}  // namespace zorvik
