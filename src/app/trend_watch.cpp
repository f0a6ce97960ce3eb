#include "app/trend_watch.h"

#include <optional>

#include "alerting/stored_trend_check.h"
#include "scan/rate_limiter.h"

namespace zorvik {

TrendWatch::TrendWatch(ScanRunnerSetup setup, QObject* parent) : QObject(parent), m_setup(std::move(setup)) {}

TrendWatch::~TrendWatch() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

bool TrendWatch::start(std::vector<std::string> symbols) {
    if (m_running) return false;
    if (m_thread.joinable()) m_thread.join();  // ended already: it posted finished
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this, symbols = std::move(symbols)] {
        check(symbols);
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_running = false;
                emit finished();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TrendWatch::check(const std::vector<std::string>& symbols) {
    // A connection of its own: a connection is not shared between threads.
    StoreOpening opening = BarStore::open(m_setup.storePath, m_setup.storeOptions);
    if (!opening.store) return;
    RateLimiter limiter(m_setup.downloadsPerSecond);
    std::optional<ScanDownloads> downloads;
    if (m_setup.fetcher)
        downloads.emplace(ScanDownloads{*m_setup.fetcher, m_setup.sinaUrl, m_setup.tencentUrl, limiter, false,
                                        true, &m_stop});
    ScanBarSource source(*opening.store, downloads, m_setup.clock, m_stop);
    for (const std::string& symbol : symbols) {
        const std::optional<ScanBars> bars = trendBarsOf(source, symbol);
        if (m_stop || !bars) return;
        TrendSnapshot snapshot = trendSnapshot(*bars, m_setup.clock());
        QMetaObject::invokeMethod(
            this, [this, symbol, snapshot = std::move(snapshot)] { emit snapshotReady(symbol, snapshot); },
            Qt::QueuedConnection);
    }
}

}  // namespace zorvik
