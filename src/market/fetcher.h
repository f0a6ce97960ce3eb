#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace zorvik {

/// Character sets the services' replies are decoded from.
enum class Charset { Gb2312 = 0, Utf8 = 1 };

/// Why a download gave no text.
enum class FetchFailure {
    None,          ///< the transfer completed
    TimedOut,      ///< no complete reply within the time allowed
    NoConnection,  ///< the service could not be reached, or the connection broke
    Unreadable,    ///< a reply came but could not be taken (too long, cut short, ...)
};

/// A reply body decoded to UTF-8, and why there is none when the transfer failed.
struct FetchReply {
    std::string text;
    FetchFailure failure = FetchFailure::None;
};

/// Downloads a URL and returns the reply body decoded to UTF-8 text.
/// Any failure gives empty text; implementations never throw.
class Fetcher {
public:
    virtual ~Fetcher() = default;
    virtual std::string FetchText(const std::string& url, Charset charset) = 0;
    /// FetchText with the reason of a failure. A fetcher that cannot tell
    /// counts empty text as a reply that could not be read.
    virtual FetchReply fetch(const std::string& url, Charset charset) {
        FetchReply reply{FetchText(url, charset)};
        if (reply.text.empty()) reply.failure = FetchFailure::Unreadable;
        return reply;
    }
    /// fetch that gives up as soon as `cancel` is set (the program is
    /// closing): within a fraction of a second, with NoConnection and no
    /// text. A fetcher that answers at once (canned replies) need not watch it.
    virtual FetchReply fetch(const std::string& url, Charset charset, const std::atomic<bool>& cancel) {
        if (cancel.load()) return FetchReply{{}, FetchFailure::NoConnection};
        return fetch(url, charset);
    }
};

/// Decodes raw body bytes: GBK (a superset of GB2312) or UTF-8, to UTF-8.
/// Bytes that do not decode are replaced, never dropped silently to nothing.
std::string DecodeText(std::string_view body, Charset charset);

}  // namespace zorvik
