#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "alerts/alert.h"
#include "alerts/alert_change.h"
#include "alerts/alert_event.h"
#include "market/quote.h"

namespace zorvik {

/// The result of a change the user asked for.
struct AlertOutcome {
    bool done = false;
    std::int64_t id = 0;  ///< the alert changed (a new one's id once stored)
    std::string message;  ///< why not, in words for the user; empty when done
};

/// The alerts of the store, kept in memory and checked against what the
/// program sees. Every change and every fired event is handed to the writer
/// at once, one AlertChange per call, which writes it in one transaction.
/// A change the user asked for that cannot be written is not made; the
/// state an observation changed that cannot be written stays in memory
/// and goes with the next write, so no event is lost. Use from one thread.
class AlertBook {
public:
    /// Writes a change in one transaction and writes the ids the store gave
    /// back into it; false when it could not (nothing written then).
    using Writer = std::function<bool(AlertChange&)>;

    /// `stored`: the alerts as the store holds them (BarStore::alerts).
    AlertBook(std::vector<Alert> stored, Writer writer);

    /// Every alert, in the order they were set.
    const std::vector<Alert>& alerts() const { return m_alerts; }
    /// The alert of `id`; null when there is none.
    const Alert* find(std::int64_t id) const;

    /// Sets a price alert (上穿 or 下穿 `level`) on `symbol`. `lastKnown` is
    /// the last known quote (stored or fetched): its price becomes the first
    /// observation; a level it is already past is refused (see
    /// priceAlertRefusal), so the window can offer the other direction.
    AlertOutcome addPrice(const std::string& symbol, AlertKind kind, double level,
                          const std::optional<Quote>& lastKnown, UnixSeconds now);

    /// Sets a trend alert on `symbol` (name for the texts).
    AlertOutcome addTrend(const std::string& symbol, const std::string& name, AlertPeriods periods,
                          TrendSubjects subjects, UnixSeconds now);

    /// Moves a price alert to `level` and direction `kind` (a dragged line,
    /// an edit), armed, with the rule of addPrice against `lastKnown`.
    AlertOutcome editPrice(std::int64_t id, AlertKind kind, double level,
                           const std::optional<Quote>& lastKnown);

    /// Changes what a trend alert watches; its sights start again.
    AlertOutcome editTrend(std::int64_t id, AlertPeriods periods, TrendSubjects subjects);

    AlertOutcome remove(std::int64_t id);

    /// Disabling stops checks; enabling forgets the last observation, so
    /// whatever happened while disabled does not fire: the next quote or
    /// completed bar is the first observation again.
    AlertOutcome setEnabled(std::int64_t id, bool enabled);

    /// Arms a waiting price alert again at once.
    AlertOutcome rearm(std::int64_t id);

    /// Checks every enabled price alert of the quotes' symbols (see
    /// observePrice) and returns what fired, stored when the writer could
    /// (ids set). A cross whose previous observation came from the store
    /// (made before this book was loaded) fires marked with both times.
    std::vector<AlertEvent> observeQuotes(std::span<const Quote> quotes, UnixSeconds now);

    /// Checks every enabled trend alert of `symbol` against sights on
    /// completed bars (see observeTrendSight); an event carries the close of
    /// the newest completed bar of its sight's period (`closes`; 0 when unknown).
    std::vector<AlertEvent> observeTrend(const std::string& symbol, std::span<const TrendSight> sights,
                                         const PeriodPrices& closes, UnixSeconds now);

    /// The symbols to ask quotes for: every enabled price alert's, armed or
    /// waiting (a waiting one re-arms on what it sees), sorted, once each.
    std::vector<std::string> quoteSymbols() const;

    /// The symbols with an enabled trend alert, sorted, once each.
    std::vector<std::string> trendSymbols() const;

    /// Whether state or events are waiting for a write that failed.
    bool unsaved() const { return !m_unsavedAlerts.empty() || !m_unsavedEvents.empty(); }

    /// Writes what is waiting; false when the writer still cannot.
    bool flush();

    /// Takes the alerts as the store holds them now (another copy of the
    /// program changed them); what is waiting for a write is kept.
    void reload(std::vector<Alert> stored);

private:
    Alert* findMutable(std::int64_t id);
    /// Stores a new alert and keeps it with the id the store gave.
    AlertOutcome insert(Alert alert);
    /// Stores `alert` over the one of its id: every column when `settings`
    /// changed, else its state alone.
    AlertOutcome replace(const Alert& alert, bool settings);
    /// Writes `change` with everything waiting; on success nothing waits.
    bool write(AlertChange& change);
    /// Writes the observations of `changed` alerts and the `events` they
    /// fired; keeps them waiting when the writer fails.
    std::vector<AlertEvent> commitObservations(const std::vector<std::size_t>& changed,
                                               std::vector<AlertEvent> events);
    void indexSymbols();

    std::vector<Alert> m_alerts;
    Writer m_writer;
    /// Alert positions by symbol, for a quote reply of many symbols.
    std::unordered_map<std::string, std::vector<std::size_t>> m_bySymbol;
    /// Alerts not yet observed in this run: their last observation is from
    /// before the program started.
    std::unordered_set<std::int64_t> m_observedThisRun;
    std::unordered_set<std::int64_t> m_unsavedAlerts;
    std::vector<AlertEvent> m_unsavedEvents;
};

}  // namespace zorvik
