/*
 * Runs one check of the store's alerts. It opens the store, read-only when offline and for refresh
 * otherwise, and loads the alerts into an AlertBook whose callback writes each change back to the
 * store. It then gets quotes, stored or downloaded, and observes them. Next it checks trend alerts
 * against bars from a ScanBarSource, and finally prints everything that fired. The flag `failed`
 * is shared by the book's callback and the quote step, and it decides the exit status only when
 * nothing fired.
 */
#include "alert_check.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "alerting/stored_trend_check.h"
#include "alerts/alert_book.h"
#include "alerts/alert_text.h"
#include "cli_settings.h"
#include "market/curl_fetcher.h"
#include "print_text.h"
#include "quotes/quote_reader.h"
#include "quotes/quote_refresh.h"
#include "scan/rate_limiter.h"
#include "store_access.h"

namespace zorvik {
namespace {

// Downloads per second for the trend check's bars, as a scan's default.
constexpr double kAlertDownloadRate = 8;

UnixSeconds alertCheckNow() {
    using namespace std::chrono;
    // Whole seconds since the Unix epoch, truncated.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The quotes of `symbols` downloaded now and stored; `failed` is set when a
// batch brought no reply.
std::vector<Quote> downloadAlertQuotes(BarStore& store, const std::vector<std::string>& symbols,
                                       bool& failed) {
    CurlFetcher fetcher;
    // Never set, so a quote fetch here cannot be cancelled.
    const std::atomic<bool> never{false};
    std::vector<Quote> quotes;
    for (const auto& batch : quoteBatches(symbols)) {
        const FetchReply reply = fetchQuotes(fetcher, cliSettings().quoteUrl, batch, never);
        // A batch without a reply is noted and skipped; the remaining batches are still fetched.
        if (reply.failure != FetchFailure::None) {
            note("no reply from the quote service: price alerts of " + std::to_string(batch.size()) +
                 " securities not checked");
            failed = true;
            continue;
        }
        QuoteReply read = readQuotes(reply.text, batch);
        for (const std::string& line : read.notes) note(line);
        for (const std::string& symbol : read.unknown) note(symbol + ": the quote service does not list it");
        quotes.insert(quotes.end(), read.quotes.begin(), read.quotes.end());
    }
    // A failed store is only noted and does not set `failed`; the downloaded quotes are still
    // returned and observed.
    if (!quotes.empty() && !store.storeQuotes(quotes))
        note("the quotes could not be stored: " + store.lastFailure());
    return quotes;
}

std::string firedText(const std::vector<AlertEvent>& events) {
    std::string text;
    for (const AlertEvent& event : events) {
        text += alertSummary(event) + '\n';
        const std::string body = alertBody(event);
        std::size_t start = 0;
        // The `<=` means even an empty body, or one ending in '\n', yields a final line. For
        // example, "a\nb" gives "  a\n  b\n", "a\n" gives "  a\n  \n", and "" gives "  \n".
        while (start <= body.size()) {
            const std::size_t end = std::min(body.find('\n', start), body.size());
            text += "  " + body.substr(start, end - start) + '\n';
            start = end + 1;
        }
    }
    return text;
}

}  // namespace

ExitStatus runAlertCheck(bool offline) {
    std::unique_ptr<BarStore> store;
    if (offline) {
        StoreToRead opened = openStoreToRead();
        // Offline without a store there is nothing to check: Done, and nothing is printed.
        if (opened.missing) return ExitStatus::Done;  // no store, no alerts
        store = std::move(opened.store);
    } else {
        store = openStoreToRefresh();
    }
    if (!store) return ExitStatus::Failed;
    const auto alerts = store->alerts();
    if (!alerts) return failWith(ExitStatus::Failed, "cannot read the bar store: " + store->lastFailure());
    bool failed = false;
    // Returning false tells the book the change was not written, and setting `failed` makes the
    // run end Failed if nothing fires.
    AlertBook book(*alerts, [&](AlertChange& change) {
        if (store->applyAlertChange(change)) return true;
        note("the alerts could not be written: " + store->lastFailure());
        failed = true;
        return false;
    });
    const UnixSeconds now = alertCheckNow();

    const std::vector<std::string> symbols = book.quoteSymbols();
    std::vector<Quote> quotes;
    if (offline) {
        if (auto stored = store->storedQuotes(symbols)) {
            quotes = std::move(*stored);
        } else {
            note("cannot read the stored quotes: " + store->lastFailure());
            failed = true;
        }
    } else if (!symbols.empty()) {
        quotes = downloadAlertQuotes(*store, symbols, failed);
    }
    std::vector<AlertEvent> fired = book.observeQuotes(quotes, now);

    const std::atomic<bool> stop{false};
    CurlFetcher fetcher;
    RateLimiter limiter(kAlertDownloadRate);
    std::optional<ScanDownloads> downloads;
    // Left empty offline, so the bar source gets no download settings.
    if (!offline)
        downloads.emplace(ScanDownloads{fetcher, cliSettings().sinaUrl, cliSettings().tencentUrl, limiter});
    ScanBarSource source(*store, downloads, alertCheckNow, stop);
    std::vector<AlertEvent> turned = checkTrendAlerts(book, source, now);
    fired.insert(fired.end(), turned.begin(), turned.end());
    // Runs before printing, so the store is handled even when printing fails.
    keepStoreSound(store);

    // A printing failure's status takes precedence over AlertFired, and AlertFired takes
    // precedence over Failed.
    const ExitStatus printed = printText(firedText(fired));
    if (printed != ExitStatus::Done) return printed;
    if (!fired.empty()) return ExitStatus::AlertFired;
    return failed ? ExitStatus::Failed : ExitStatus::Done;
}

}  // namespace zorvik
