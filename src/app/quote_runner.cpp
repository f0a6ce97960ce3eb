/*
 * Runs quote rounds off the GUI thread. The tick or a change of wanted symbols calls
 * startRoundWhenDue, which fetches each batch on the pool through one shared rate limiter. Each
 * reply is posted back to take on the GUI thread, which feeds QuoteRefresh and emits quotesTaken.
 * A shared cancel flag lets stop end fetches and drop queued replies.
 */
#include "app/quote_runner.h"

#include "app/store_keeper.h"

namespace zorvik {

// Requests of the quote service started per second at most: a round of a
// long watchlist is a few requests, and the service is shared with everyone.
constexpr double kQuoteRequestsPerSecond = 4;

QuoteRunner::QuoteRunner(const MainWindowDeps& deps, StoreKeeper& store, std::function<UnixSeconds()> now,
                         std::function<bool()> automatic)
    : m_deps(deps),
      m_store(store),
      m_now(std::move(now)),
      m_automatic(std::move(automatic)),
      m_refresh(nullptr),
      m_limiter(std::make_shared<RateLimiter>(kQuoteRequestsPerSecond)) {
    // Never on the GUI thread; one request at a time is enough for 60 codes each.
    m_pool.setMaxThreadCount(2);
    connect(&m_tick, &QTimer::timeout, this, &QuoteRunner::startRoundWhenDue);
}

// This only reads the store; no request starts until openNetwork.
void QuoteRunner::start(const std::vector<std::string>& symbols) {
    m_refresh.useStore(m_store.barStore());
    m_refresh.loadStored(symbols);
    m_store.keepSound();
}

void QuoteRunner::openNetwork() {
    m_networkOpen = true;
    m_tick.start(m_deps.autoRefreshTickMs);
    startRoundWhenDue();
}

void QuoteRunner::want(std::vector<std::string> symbols) {
    m_refresh.useStore(m_store.barStore());
    m_refresh.loadStored(symbols);
    m_refresh.want(std::move(symbols));
    if (m_networkOpen) startRoundWhenDue();
}

// Cancelling first makes running fetches give up and queued replies get ignored; clear drops tasks
// not yet started, and waitForDone blocks until the rest finish. The flag is never reset, so no
// round starts again.
void QuoteRunner::stop() {
    *m_cancel = true;
    m_tick.stop();
    m_pool.clear();
    m_pool.waitForDone();
}

void QuoteRunner::startRoundWhenDue() {
    // Without an automatic function, refresh counts as on.
    const bool automatic = !m_automatic || m_automatic();
    if (*m_cancel || !m_deps.network || !m_refresh.due(m_now(), automatic)) return;
    for (std::vector<std::string> batch : m_refresh.startRound(m_now(), automatic)) {
        // Tasks copy the shared cancel flag and limiter, so both stay valid for as long as a task
        // runs.
        m_pool.start([this, batch = std::move(batch), cancel = m_cancel, limiter = m_limiter,
                      fetcher = m_deps.network, base = m_deps.settings.quoteUrl] {
            // The reply stays NoConnection when the limiter does not grant a slot.
            FetchReply reply{{}, FetchFailure::NoConnection};
            if (limiter->acquire(*cancel)) reply = fetchQuotes(*fetcher, base, batch, *cancel);
            QMetaObject::invokeMethod(
                this, [this, batch, reply = std::move(reply)] { take(batch, reply); }, Qt::QueuedConnection);
        });
    }
}

void QuoteRunner::take(const std::vector<std::string>& batch, const FetchReply& reply) {
    // Replies posted before stop are dropped here.
    if (*m_cancel) return;
    m_refresh.useStore(m_store.barStore());
    QuoteReplyEffect effect = m_refresh.takeReply(batch, reply, m_now());
    m_skippedLines = std::move(effect.notes);
    m_store.keepSound();
    emit quotesTaken(effect.changed);
}

}  // namespace zorvik
