/*
 * Runs single HTTP transfers through the run-time loaded libcurl and turns their outcome into
 * fetch replies. perform builds one easy handle with fixed protocol, TLS, redirect, time and size
 * options. It runs the handle directly, or, when an abort flag is given, through a multi handle
 * polled every 100 ms so the flag is seen promptly. Its Transfer carries a FetchFailure that
 * narrows as setup proceeds: NoConnection until libcurl is at hand, Unreadable until the transfer
 * returns, then the code's category or None. CurlFetcher always posts and decodes the body
 * whatever the status; fetchRawOk uses GET and keeps only bodies with status 200.
 */
#include "market/curl_fetcher.h"

#include <atomic>
#include <memory>

#include "market/curl_library.h"

namespace zorvik {
namespace {

enum class Method { Get, Post };

// State shared with appendBody through CURLOPT_WRITEDATA; maxBytes is copied from the limits
// before the transfer starts.
struct Download {
    std::string body;
    std::size_t maxBytes = 0;
};

// Appending past the cap returns a short count, which makes libcurl abort
// the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto* download = static_cast<Download*>(userData);
    std::size_t bytes = size * count;
    // Example: with the 16 MiB default, a body of 16,777,000 bytes and a 1,000-byte chunk sum to
    // 16,778,000, above 16,777,216, so none of the chunk is kept.
    if (download->body.size() + bytes > download->maxBytes) return 0;
    download->body.append(data, bytes);
    return bytes;
}

// Deleters bound to the loaded function table, so each handle is released through the library that
// created it, also on every early return.
struct EasyDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct HeaderListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
struct MultiDeleter {
    const CurlLibrary* curl;
    void operator()(CURLM* multi) const { curl->multiCleanup(multi); }
};

// Performs the transfer of `easy` until it ends or `aborted` is set, which it
// looks at every tenth of a second: curl_easy_perform calls the progress
// function only about once a second while a host holds the request.
CURLcode performUnless(const CurlLibrary& curl, CURL* easy, const std::atomic<bool>& aborted) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl.multiInit(), MultiDeleter{&curl});
    if (!multi || curl.multiAddHandle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
    // Stays ABORTED_BY_CALLBACK when the flag is already set on entry or becomes set between
    // polls; failureOf then reports NoConnection.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    while (!aborted) {
        int running = 0;
        if (curl.multiPerform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // No running handle means the one transfer has ended; its result comes from the done
        // message, and a missing message counts as a setup failure.
        if (running == 0) {
            int left = 0;
            const CURLMsg* done = curl.multiInfoRead(multi.get(), &left);
            code = done && done->msg == CURLMSG_DONE ? done->data.result : CURLE_FAILED_INIT;
            break;
        }
        // Waits at most 100 ms for activity, which bounds how late a set abort flag is noticed.
        curl.multiPoll(multi.get(), nullptr, 0, 100, nullptr);
    }
    // The easy handle is detached before the multi handle is cleaned up at scope end, leaving the
    // easy handle to the caller's deleter.
    curl.multiRemoveHandle(multi.get(), easy);
    return code;
}

// Maps curl codes to three kinds: time-out, reach and transport errors, and everything else,
// including the write error raised by appendBody's cap.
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

Transfer perform(const std::string& url, Method method, const FetchLimits& limits,
                 const std::atomic<bool>* aborted) {
    Transfer transfer;
    transfer.failure = FetchFailure::NoConnection;
    // An abort requested before the call fails at once as NoConnection without loading or touching
    // libcurl.
    if (aborted && aborted->load()) return transfer;
    // Without libcurl nothing can be reached.
    const CurlLibrary* curl = curlLibrary();
    if (!curl) return transfer;
    // From here on, a failure before the transfer returns is reported as Unreadable.
    transfer.failure = FetchFailure::Unreadable;
    std::unique_ptr<CURL, EasyDeleter> easy(curl->easyInit(), EasyDeleter{curl});
    if (!easy) return transfer;
    CURL* h = easy.get();
    const auto setopt = curl->easySetopt;

    Download download;
    download.maxBytes = limits.maxBodyBytes;
    // Empty unless POST needs the header; it stays in scope until the transfer ends because the
    // handle refers to the list set with CURLOPT_HTTPHEADER.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(nullptr, HeaderListDeleter{curl});

    setopt(h, CURLOPT_URL, url.c_str());
    setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(h, CURLOPT_NOSIGNAL, 1L);
    setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // The size cap is given twice: here for a length the server announces, and in appendBody for
    // the bytes actually received.
    setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    setopt(h, CURLOPT_WRITEDATA, &download);
    if (method == Method::Post) {
        // All parameters travel in the query string; the body is empty.
        headers.reset(curl->slistAppend(nullptr, "CONTENT-TYPE: application/x-www-form-urlencoded"));
        if (!headers) return transfer;
        setopt(h, CURLOPT_POST, 1L);
        setopt(h, CURLOPT_POSTFIELDS, "");
        setopt(h, CURLOPT_POSTFIELDSIZE, 0L);
        setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }

    // Without an abort flag the blocking easy perform runs; with one, performUnless runs the same
    // handle.
    const CURLcode code = aborted ? performUnless(*curl, h, *aborted) : curl->easyPerform(h);
    if (code != CURLE_OK) {
        transfer.failure = failureOf(code);
        return transfer;
    }
    // Only a CURLE_OK transfer counts as completed; its status is read here but judged only by
    // fetchRawOk.
    transfer.failure = FetchFailure::None;
    curl->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &transfer.status);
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
    // Every fetch is a POST and the status is not looked at; a transfer that did not complete
    // yields empty text together with its failure.
    Transfer transfer = perform(url, Method::Post, m_limits, cancel);
    if (!transfer.completed) return FetchReply{{}, transfer.failure};
    return FetchReply{DecodeText(transfer.body, charset), FetchFailure::None};
}

std::optional<std::string> fetchRawOk(const std::string& url, FetchLimits limits,
                                      const std::atomic<bool>* aborted) {
    Transfer transfer = perform(url, Method::Get, limits, aborted);
    // An incomplete transfer and any status other than 200, redirects included since they are not
    // followed, both give nothing.
    if (!transfer.completed || transfer.status != 200) return std::nullopt;
    return std::move(transfer.body);
}

// Only forces the one-time load; the returned table is not needed here.
void loadCurl() {
    curlLibrary();
}

}  // namespace zorvik
