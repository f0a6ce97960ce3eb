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

PeriodLoad failed(std::string failure) {
    return {PeriodLoad::Status::Failed, {}, std::move(failure)};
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
    if (!m_store) return failed("no stored " + key + " bars");
    if (m_downloads) {
        std::optional<UnixSeconds> refreshed;
        if (auto at = m_store->lastRefreshed(symbol, period.period))
            refreshed = at->time_since_epoch().count();
        if (m_downloads->refreshAll || refreshDue(refreshed, m_clock())) {
            PeriodLoad reply = refresh(symbol, period);
            if (reply.status != PeriodLoad::Status::Loaded || !reply.bars.rows.empty()) return reply;
        }
    }
    std::optional<BarTable> stored = m_store->newest(symbol, period.period, kViewBars);
    if (!stored) return failed("the store cannot be read: " + m_store->lastFailure());
    if (stored->rows.empty()) return failed("no stored " + key + " bars");
    return {PeriodLoad::Status::Loaded, std::move(*stored), {}};
}

PeriodLoad ScanBarSource::refresh(const std::string& symbol, const ScanPeriod& period) {
    const std::string key(periodKey(period.period));
    if (!m_downloads->limiter.acquire(m_stop)) return {PeriodLoad::Status::Stopped, {}, {}};
    const bool minutes = period.minuteScale != 0;
    const std::string url = minutes ? minuteBarsUrl(m_downloads->sinaUrl, symbol, period.minuteScale)
                                    : dayBarsUrl(m_downloads->tencentUrl, symbol, period.dayScale);
    const std::string reply = m_downloads->fetcher.FetchText(url, Charset::Gb2312);
    if (reply.empty()) return failed("the " + key + " download failed");

    BarTable bars = minutes ? parseMinuteBars(reply) : parseDayBars(reply);
    if (bars.rows.empty()) return failed("the service sent no " + key + " bars");
    const MergeResult merged = m_store->merge(symbol, period.period, bars,
                                              std::chrono::sys_seconds(std::chrono::seconds(m_clock())));
    switch (merged.outcome) {
        case MergeOutcome::Stored:
        case MergeOutcome::OlderThanStored:
            // The stored bars are newer than the reply: they are evaluated.
            return {PeriodLoad::Status::Loaded, {}, {}};
        case MergeOutcome::WriteFailed:
            // Nothing is lost by evaluating the reply itself: it is sound.
            return {PeriodLoad::Status::Loaded, std::move(bars), {}, true};
        case MergeOutcome::Unsound:
            break;
    }
    return failed("the " + key + " reply could not be read");
}

}  // namespace zorvik
