/*
 * Runs check on m_job's thread with its own store connection. For each symbol, it reads the trend
 * bars and posts a snapshot to this object's thread as snapshotReady. The job's second callback
 * emits finished.
 */
#include "app/trend_watch.h"

#include <optional>

#include "alerting/stored_trend_check.h"
#include "scan/rate_limiter.h"

namespace zorvik {

TrendWatch::TrendWatch(ScanRunnerSetup setup, QObject* parent) : QObject(parent), m_setup(std::move(setup)) {}

bool TrendWatch::start(std::vector<std::string> symbols) {
    return m_job.start(
        this, [this, symbols = std::move(symbols)] { check(symbols); }, [this] { emit finished(); });
}

void TrendWatch::check(const std::vector<std::string>& symbols) {
    // A connection of its own: a connection is not shared between threads.
    StoreOpening opening = BarStore::open(m_setup.storePath, m_setup.storeOptions);
    // Without a store, the check ends at once and emits no snapshot.
    if (!opening.store) return;
    RateLimiter limiter(m_setup.downloadsPerSecond);
    std::optional<ScanDownloads> downloads;
    // Without a fetcher, downloads stays empty and only stored bars are read.
    if (m_setup.fetcher)
        downloads.emplace(ScanDownloads{*m_setup.fetcher, m_setup.sinaUrl, m_setup.tencentUrl, limiter, false,
                                        true, &m_job.stopping()});
    ScanBarSource source(*opening.store, downloads, m_setup.clock, m_job.stopping());
    for (const std::string& symbol : symbols) {
        const std::optional<ScanBars> bars = trendBarsOf(source, symbol);
        // The loop stops at the first symbol with no bars, as well as on a stop, so the symbols
        // after it get no snapshot.
        if (m_job.stopping() || !bars) return;
        TrendSnapshot snapshot = trendSnapshot(*bars, m_setup.clock());
        // The snapshot is moved into the call, so snapshotReady is emitted on this object's thread
        // and never on the job's.
        QMetaObject::invokeMethod(
            this, [this, symbol, snapshot = std::move(snapshot)] { emit snapshotReady(symbol, snapshot); },
            Qt::QueuedConnection);
    }
}

}  // namespace zorvik
