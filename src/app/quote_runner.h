#pragma once

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_deps.h"
#include "quotes/quote_refresh.h"
#include "scan/rate_limiter.h"

namespace zorvik {

class StoreKeeper;

/// The quote refresh as the window runs it: the QuoteRefresh, its requests
/// run on a thread of their own through a rate limiter and handed back to it
/// on the GUI thread, and the clock's tick that starts a round when due.
class QuoteRunner final : public QObject {
    Q_OBJECT
public:
    /// `deps` and `store` must outlive the runner; `now` reads the window's
    /// clock; `automatic` says whether 设置/自动刷新 is on (see QuoteRefresh::due).
    QuoteRunner(const MainWindowDeps& deps, StoreKeeper& store, std::function<UnixSeconds()> now,
                std::function<bool()> automatic);
    ~QuoteRunner() override { stop(); }

    /// Reads the stored quotes of `symbols` (the store is open by now).
    void start(const std::vector<std::string>& symbols);
    /// Starts the tick and the first round: requests wait for this, as the
    /// view's downloads do (FeedRunner::openNetwork).
    void openNetwork();
    /// The symbols wanted from now on; a round starts at once when one was
    /// never asked (and the network is open).
    void want(std::vector<std::string> symbols);
    /// Ends the requests under way at once and waits for them.
    void stop();

    const QuoteRefresh& refresh() const { return m_refresh; }
    /// The quote shown for `symbol`, or null.
    const QuoteShown* quote(const std::string& symbol) const { return m_refresh.quote(symbol); }
    /// Why lines of the last reply were skipped ("sh600000: the time is no
    /// time"); empty when none was.
    const std::vector<std::string>& skippedLines() const { return m_skippedLines; }

signals:
    /// A reply came back; `changed`: a quote shown changed.
    void quotesTaken(bool changed);

private:
    void startRoundWhenDue();
    void take(const std::vector<std::string>& batch, const FetchReply& reply);

    const MainWindowDeps& m_deps;
    StoreKeeper& m_store;
    std::function<UnixSeconds()> m_now;
    std::function<bool()> m_automatic;
    QuoteRefresh m_refresh;
    std::vector<std::string> m_skippedLines;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<RateLimiter> m_limiter;
    QThreadPool m_pool;
    QTimer m_tick;
    bool m_networkOpen = false;
};

}  // namespace zorvik
