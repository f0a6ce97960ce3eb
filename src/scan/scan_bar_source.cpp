/*
 * Supplies the bars a scan evaluates for one symbol and period. load reads when the period was
 * last refreshed and calls refresh when downloads are configured and a refresh is forced or due.
 * It then reads the newest stored bars, so a merged download is evaluated through the store.
 * refresh waits on the shared RateLimiter, fetches from the minute-bar or day-bar service, parses
 * the reply and merges it into the store. A failed refresh either ends the load or, with
 * storedWhenOffline, is kept and attached to the stored bars as their fault.
 */
#include "scan/scan_bar_source.h"

#include "barstore/bar_store.h"
#include "market/day_bars.h"
#include "market/fetcher.h"
#include "market/minute_bars.h"
#include "scan/rate_limiter.h"

namespace zorvik {
namespace {

// As many bars as a reader asks the services for, so the evaluation sees the
// same bars as the window that downloads them.
constexpr int kViewBars = 320;

// Fault stays None, failure empty and storedAsOf empty; failed sets the first two afterwards.
PeriodLoad withStatus(PeriodLoad::Status status, BarTable bars = {}) {
    PeriodLoad load;
    load.status = status;
    load.bars = std::move(bars);
    return load;
}

PeriodLoad failed(LoadFault fault, std::string failure) {
    PeriodLoad load = withStatus(PeriodLoad::Status::Failed);
    load.failure = std::move(failure);
    load.fault = fault;
    return load;
}

// faultOf is only called for an empty reply text, so FetchFailure::None and Unreadable both end up
// as a bad reply.
LoadFault faultOf(FetchFailure failure) {
    switch (failure) {
        case FetchFailure::NoConnection:
            return LoadFault::NoConnection;
        case FetchFailure::TimedOut:
            return LoadFault::TimedOut;
        case FetchFailure::None:
        case FetchFailure::Unreadable:
            break;
    }
    return LoadFault::BadReply;
}

}  // namespace

ScanBarSource::ScanBarSource(BarStore& store, std::optional<ScanDownloads> downloads, Clock clock,
                             const std::atomic<bool>& stop)
    : m_store(&store), m_downloads(std::move(downloads)), m_clock(std::move(clock)), m_stop(stop) {}

ScanBarSource ScanBarSource::withoutStore(const std::atomic<bool>& stop) {
    return ScanBarSource(stop);
}

ScanBarSource::ScanBarSource(const std::atomic<bool>& stop) : m_store(nullptr), m_stop(stop) {}

PeriodLoad ScanBarSource::load(const std::string& symbol, const ScanPeriod& period) {
    const std::string key(periodKey(period.period));
    // A source made by withoutStore has no downloads either, so it fails here before anything else
    // is read.
    if (!m_store) return failed(LoadFault::NothingStored, "no stored " + key + " bars");
    std::optional<UnixSeconds> refreshed;
    if (auto at = m_store->lastRefreshed(symbol, period.period)) refreshed = at->time_since_epoch().count();
    std::optional<PeriodLoad> offline;  // the failed refresh the stored bars stand in for
    // Example: the stored bars were last refreshed at T, refreshDue is true, the download cannot
    // connect and storedWhenOffline is set. The reply is kept as offline, the stored bars are read
    // below, and the result is Loaded with fault NoConnection and storedAsOf T.
    if (m_downloads && (m_downloads->refreshAll || refreshDue(refreshed, m_clock()))) {
        PeriodLoad reply = refresh(symbol, period);
        const bool standIn = reply.status == PeriodLoad::Status::Failed && m_downloads->storedWhenOffline;
        // refresh returns Loaded with no rows only after a merge, so the stored bars read below
        // include the reply. Loaded with rows is a reply the store could not take, and it is
        // returned as it is, like Stopped and a failure that may not stand in.
        if (reply.status == PeriodLoad::Status::Loaded && reply.bars.rows.empty()) {
            refreshed.reset();  // merged: the stored bars are this download's
        } else if (standIn) {
            offline = std::move(reply);
        } else {
            return reply;
        }
    }
    // Read after any merge, so the reply or newer stored bars are what is evaluated; kViewBars
    // caps the count at 320.
    std::optional<BarTable> stored = m_store->newest(symbol, period.period, kViewBars);
    if (!stored)
        return failed(LoadFault::StoreUnreadable, "the store cannot be read: " + m_store->lastFailure());
    if (stored->rows.empty()) {
        if (offline) return std::move(*offline);
        return failed(LoadFault::NothingStored, "no stored " + key + " bars");
    }
    PeriodLoad load = withStatus(PeriodLoad::Status::Loaded, std::move(*stored));
    load.storedAsOf = refreshed;
    if (offline) {
        load.fault = offline->fault;
        load.failure = std::move(offline->failure);
    }
    return load;
}

// Only called when m_downloads is set. started is read after the limiter wait and before the
// fetch, and merge receives it with the bars.
PeriodLoad ScanBarSource::refresh(const std::string& symbol, const ScanPeriod& period) {
    const std::string key(periodKey(period.period));
    if (!m_downloads->limiter.acquire(m_stop)) return withStatus(PeriodLoad::Status::Stopped);
    const bool minutes = period.minuteScale != 0;
    const std::string url = minutes ? minuteBarsUrl(m_downloads->sinaUrl, symbol, period.minuteScale)
                                    : dayBarsUrl(m_downloads->tencentUrl, symbol, period.dayScale);
    const std::chrono::sys_seconds started{std::chrono::seconds(m_clock())};
    const std::atomic<bool>* cancel = m_downloads->cancel;
    const FetchReply reply = cancel ? m_downloads->fetcher.fetch(url, Charset::Gb2312, *cancel)
                                    : m_downloads->fetcher.fetch(url, Charset::Gb2312);
    // An empty reply while the cancel flag is set counts as a stop, not as a failure.
    if (reply.text.empty()) {
        if (cancel && *cancel) return withStatus(PeriodLoad::Status::Stopped);
        return failed(faultOf(reply.failure), "the " + key + " download failed");
    }

    BarTable bars = minutes ? parseMinuteBars(reply.text) : parseDayBars(reply.text);
    // A reply that parses to no rows fails without touching the store.
    if (bars.rows.empty()) return failed(LoadFault::BadReply, "the service sent no " + key + " bars");
    const MergeResult merged = m_store->merge(symbol, period.period, bars, started);
    // The first three outcomes leave the stored bars to be read back by load. Unsound falls
    // through to the bad-reply failure below.
    switch (merged.outcome) {
        case MergeOutcome::Stored:
        case MergeOutcome::OlderThanStored:
        case MergeOutcome::LaterDownloadStored:
            // The stored bars are newer than the reply: they are evaluated.
            return withStatus(PeriodLoad::Status::Loaded);
        case MergeOutcome::WriteFailed: {
            // Nothing is lost by evaluating the reply itself: it is sound.
            PeriodLoad load = withStatus(PeriodLoad::Status::Loaded, std::move(bars));
            load.notStored = true;
            return load;
        }
        case MergeOutcome::Unsound:
            break;
    }
    return failed(LoadFault::BadReply, "the " + key + " reply could not be read");
}

}  // namespace zorvik
