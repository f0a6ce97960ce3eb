/*
 * Keeps the last quote of each symbol and decides which symbols a refresh round asks for. want
 * sets the wanted list. due and startRound both rely on wholeRoundDue and on the set of symbols
 * asked this run. startRound counts each batch as pending and takeReply counts one down per reply,
 * so due stays false until every batch of a round is answered. takeReply reads a reply, replaces
 * the shown quotes, bumps the version when any changed and hands the quotes to the store when
 * there is one. loadStored fills symbols that have no quote yet from the store, marked fromStore.
 */
#include "quotes/quote_refresh.h"

#include <algorithm>

#include "barstore/bar_store.h"
#include "market/current_security.h"

namespace zorvik {

QuoteRefresh::QuoteRefresh(BarStore* store) : m_store(store) {}

void QuoteRefresh::loadStored(std::span<const std::string> symbols) {
    if (!m_store) return;
    std::vector<std::string> missing;
    for (const std::string& symbol : symbols) {
        // Only market symbols are looked up, and a symbol that already holds a quote this run,
        // stored or replied, is never overwritten by stored data.
        if (isMarketSymbol(symbol) && !m_quotes.contains(symbol)) missing.push_back(symbol);
    }
    if (missing.empty()) return;
    const std::optional<std::vector<Quote>> stored = m_store->storedQuotes(missing);
    if (!stored) return;
    for (const Quote& quote : *stored) {
        // Each stored quote bumps the version once, and receivedAt stays empty because no reply
        // brought it.
        m_quotes[quote.symbol] = QuoteShown{quote, true, std::nullopt};
        ++m_version;
    }
}

void QuoteRefresh::want(std::vector<std::string> symbols) {
    m_wanted = std::move(symbols);
}

bool QuoteRefresh::wholeRoundDue(UnixSeconds now, bool automatic) const {
    if (!m_lastRound) return true;
    if (!automatic) return false;
    // In a session a round is due every kQuoteRefreshSeconds: a last round at 100 and now at 105
    // is due, while now at 104 is not. Outside a session, another round is due only when the last
    // began before latestFinalBarsTime(now).
    if (inTradingSession(now)) return now - *m_lastRound >= kQuoteRefreshSeconds;
    return *m_lastRound < latestFinalBarsTime(now);
}

bool QuoteRefresh::neverAsked() const {
    return std::any_of(m_wanted.begin(), m_wanted.end(), [&](const std::string& symbol) {
        return isMarketSymbol(symbol) && !m_asked.contains(symbol);
    });
}

bool QuoteRefresh::due(UnixSeconds now, bool automatic) const {
    if (m_pending > 0) return false;
    return wholeRoundDue(now, automatic) || neverAsked();
}

std::vector<std::vector<std::string>> QuoteRefresh::startRound(UnixSeconds now, bool automatic) {
    const bool whole = wholeRoundDue(now, automatic);
    std::vector<std::string> symbols;
    for (const std::string& symbol : m_wanted) {
        if (whole || !m_asked.contains(symbol)) symbols.push_back(symbol);
    }
    std::vector<std::vector<std::string>> batches = quoteBatches(symbols);
    // Nothing wanted yet (the window is still being laid out): no round.
    if (batches.empty()) return batches;
    // Only a whole round moves m_lastRound, so a round of newly wanted symbols leaves the timer
    // where it was.
    if (whole) m_lastRound = now;
    for (const auto& batch : batches) m_asked.insert(batch.begin(), batch.end());
    m_pending += static_cast<int>(batches.size());
    m_requestsStarted += static_cast<int>(batches.size());
    return batches;
}

QuoteReplyEffect QuoteRefresh::takeReply(std::span<const std::string> batch, const FetchReply& reply,
                                         UnixSeconds now) {
    // Clamped so the pending count never drops below zero, whatever replies arrive.
    m_pending = std::max(0, m_pending - 1);
    QuoteReplyEffect effect;
    if (reply.failure != FetchFailure::None) {
        m_failure = reply.failure;
        return effect;
    }
    QuoteReply read = readQuotes(reply.text, batch);
    // A reply with no line at all for a batch is no answer of the service.
    if (read.quotes.empty() && read.unknown.size() == batch.size() && !reply.text.empty() &&
        reply.text.find("v_") == std::string::npos) {
        m_failure = FetchFailure::Unreadable;
        effect.notes = std::move(read.notes);
        return effect;
    }
    m_failure.reset();
    for (Quote& quote : read.quotes) {
        QuoteShown& shown = m_quotes[quote.symbol];
        // A stored quote counts as changed even when it is equal, because it now stops being shown
        // as of its stored time.
        if (shown.quote != quote || shown.fromStore) effect.changed = true;
        shown = QuoteShown{quote, false, now};
    }
    if (effect.changed) ++m_version;
    if (m_store && !read.quotes.empty()) m_store->storeQuotes(read.quotes);
    effect.notes = std::move(read.notes);
    effect.unknown = std::move(read.unknown);
    return effect;
}

const QuoteShown* QuoteRefresh::quote(const std::string& symbol) const {
    const auto found = m_quotes.find(symbol);
    return found == m_quotes.end() ? nullptr : &found->second;
}

FetchReply fetchQuotes(Fetcher& fetcher, const std::string& base, std::span<const std::string> batch,
                       const std::atomic<bool>& cancel) {
    const std::optional<std::string> url = quoteUrl(base, batch);
    if (!url) return FetchReply{{}, FetchFailure::Unreadable};
    return fetcher.fetch(*url, Charset::Gb2312, cancel);
}

}  // namespace zorvik
