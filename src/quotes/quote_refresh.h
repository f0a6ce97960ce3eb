#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "market/fetcher.h"
#include "market/quote.h"
#include "market/trading_clock.h"
#include "quotes/quote_reader.h"

namespace zorvik {

class BarStore;

/// Seconds between two rounds of quotes during a trading session.
inline constexpr UnixSeconds kQuoteRefreshSeconds = 5;

/// A quote as the window shows it.
struct QuoteShown {
    Quote quote;
    /// Read from the store at start and not refreshed since: shown as of its time.
    bool fromStore = false;
    /// When the reply that brought it was taken (UnixSeconds); nothing for a stored one.
    std::optional<UnixSeconds> receivedAt;
};

/// What became of a reply handed to QuoteRefresh::takeReply.
struct QuoteReplyEffect {
    bool changed = false;            ///< a quote shown changed
    std::vector<std::string> notes;  ///< lines skipped and why
    std::vector<std::string> unknown;
};

/// The refresh of the watchlist's quotes, without a window, as SeriesFeed is
/// the bars': which symbols are wanted (the rows on screen, the indices, the
/// security on screen), when a round of requests is due, the batches of a
/// round, the last quote of each symbol and whether the last round failed.
/// The caller runs the requests (see fetchQuotes) off the GUI thread and hands
/// the replies back. Not thread-safe: use it from one thread.
class QuoteRefresh {
public:
    /// `store` may be null: quotes are then kept in memory only.
    explicit QuoteRefresh(BarStore* store);

    void useStore(BarStore* store) { m_store = store; }

    /// Reads the stored quotes of `symbols` that have none yet this run:
    /// shown as of their time (fromStore) until a reply brings newer ones.
    void loadStored(std::span<const std::string> symbols);

    /// The symbols wanted from now on; a round asks for each market symbol among them.
    void want(std::vector<std::string> symbols);
    const std::vector<std::string>& wanted() const { return m_wanted; }

    /// Whether requests are due at `now`: never while a round is on its way;
    /// else when a whole round is due (the first at once; with `automatic`
    /// (设置/自动刷新) also, in a trading session, kQuoteRefreshSeconds after
    /// the last began, and outside, once the session's final prices can be
    /// had (latestFinalBarsTime) when the last round began before), or when a
    /// wanted symbol was never asked this run.
    bool due(UnixSeconds now, bool automatic = true) const;

    /// Starts a round at `now`: every wanted symbol when a whole round is
    /// due (as due says), else only those never asked this run, in batches of
    /// at most kQuotesPerRequest (quoteBatches), counted as on their way.
    std::vector<std::vector<std::string>> startRound(UnixSeconds now, bool automatic = true);

    /// Takes the reply to `batch`, at `now`. The quotes are kept for the
    /// symbols of the batch whatever is wanted now (the list may have
    /// scrolled meanwhile) and stored; a failure keeps the quotes shown and
    /// is said by failure() until a reply comes through.
    QuoteReplyEffect takeReply(std::span<const std::string> batch, const FetchReply& reply, UnixSeconds now);

    /// The quote shown for `symbol`, if any.
    const QuoteShown* quote(const std::string& symbol) const;

    /// Why the last reply failed, until one comes through.
    std::optional<FetchFailure> failure() const { return m_failure; }
    /// Whether requests of a round are on their way.
    bool running() const { return m_pending > 0; }
    /// Changes whenever a quote shown changes.
    int version() const { return m_version; }
    /// Requests started so far.
    int requestsStarted() const { return m_requestsStarted; }

private:
    bool wholeRoundDue(UnixSeconds now, bool automatic) const;
    bool neverAsked() const;

    BarStore* m_store;
    std::vector<std::string> m_wanted;
    std::map<std::string, QuoteShown> m_quotes;
    std::set<std::string> m_asked;  ///< asked this run
    std::optional<UnixSeconds> m_lastRound;
    std::optional<FetchFailure> m_failure;
    int m_pending = 0;
    int m_version = 0;
    int m_requestsStarted = 0;
};

/// Downloads and reads one batch of quotes from the service at `base`
/// (charset GBK). Setting `cancel` ends it at once with NoConnection. Runs
/// on a worker thread: it touches nothing but its arguments.
FetchReply fetchQuotes(Fetcher& fetcher, const std::string& base, std::span<const std::string> batch,
                       const std::atomic<bool>& cancel);

}  // namespace zorvik
