#include "market/curl_fetcher.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace zorvik {
namespace {

enum class Method { Get, Post };

struct Download {
    std::string body;
    std::size_t maxBytes = 0;
};

// Appending past the cap returns a short count, which makes libcurl abort
// the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto* download = static_cast<Download*>(userData);
    std::size_t bytes = size * count;
    if (download->body.size() + bytes > download->maxBytes) return 0;
    download->body.append(data, bytes);
    return bytes;
}

void initialiseCurlOnce() {
    // curl_global_init is not thread-safe itself; the GUI fetches on a worker.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

FetchFailure failureOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return FetchFailure::TimedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_ABORTED_BY_CALLBACK:
            return FetchFailure::NoConnection;
        default:
            return FetchFailure::Unreadable;  // too long, cut short, not HTTP, ...
    }
}

struct Transfer {
    bool completed = false;
    FetchFailure failure = FetchFailure::Unreadable;
    long status = 0;
    std::string body;
};

// libcurl calls this several times a second during a transfer, also while it
// waits for a connection or for data; a non-zero result ends the transfer.
int abortWhenAsked(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

Transfer perform(const std::string& url, Method method, const FetchLimits& limits,
                 const std::atomic<bool>* aborted) {
    initialiseCurlOnce();
    Transfer transfer;
    if (aborted && aborted->load()) {
        transfer.failure = FetchFailure::NoConnection;
        return transfer;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return transfer;
    CURL* h = easy.get();

    Download download;
    download.maxBytes = limits.maxBodyBytes;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &download);
    if (aborted) {
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortWhenAsked);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(aborted));
    }
    if (method == Method::Post) {
        // All parameters travel in the query string; the body is empty.
        headers.reset(curl_slist_append(nullptr, "CONTENT-TYPE: application/x-www-form-urlencoded"));
        if (!headers) return transfer;
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        transfer.failure = failureOf(code);
        return transfer;
    }
    transfer.failure = FetchFailure::None;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &transfer.status);
    transfer.completed = true;
    transfer.body = std::move(download.body);
    return transfer;
}

}  // namespace

CurlFetcher::CurlFetcher(FetchLimits limits) : m_limits(limits) {}

std::string CurlFetcher::FetchText(const std::string& url, Charset charset) {
    return fetch(url, charset).text;
}

FetchReply CurlFetcher::fetch(const std::string& url, Charset charset) {
    return fetchUnless(url, charset, nullptr);
}

FetchReply CurlFetcher::fetch(const std::string& url, Charset charset, const std::atomic<bool>& cancel) {
    return fetchUnless(url, charset, &cancel);
}

FetchReply CurlFetcher::fetchUnless(const std::string& url, Charset charset,
                                    const std::atomic<bool>* cancel) {
    Transfer transfer = perform(url, Method::Post, m_limits, cancel);
    if (!transfer.completed) return FetchReply{{}, transfer.failure};
    return FetchReply{DecodeText(transfer.body, charset), FetchFailure::None};
}

std::optional<std::string> fetchRawOk(const std::string& url, FetchLimits limits,
                                      const std::atomic<bool>* aborted) {
    Transfer transfer = perform(url, Method::Get, limits, aborted);
    if (!transfer.completed || transfer.status != 200) return std::nullopt;
    return std::move(transfer.body);
}

}  // namespace zorvik
