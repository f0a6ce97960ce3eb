/*
 * Keeps the alerts in memory, applies user edits and quote or trend observations to them, and
 * hands each resulting AlertChange to the writer. User edits build a new Alert and go through
 * insert, replace or remove, which touch m_alerts only after write succeeds. Observations change
 * m_alerts first and go through commitObservations; when that write fails, the alert ids wait in
 * m_unsavedAlerts and the events in m_unsavedEvents, and write puts them ahead of every later
 * change until one succeeds. m_bySymbol holds positions into m_alerts, so indexSymbols must run
 * after every insertion, removal or reload.
 */
#include "alerts/alert_book.h"

#include <algorithm>

#include "alerts/price_rule.h"
#include "alerts/trend_rule.h"
#include "market/current_security.h"

namespace zorvik {
namespace {

AlertOutcome refused(std::string message) {
    return AlertOutcome{false, 0, std::move(message)};
}

AlertOutcome notFound(std::int64_t id) {
    return refused("没有编号为 " + std::to_string(id) + " 的预警");
}

AlertOutcome notWritten() {
    return refused("预警未能写入数据文件，未作更改");
}

// A missing or suspended quote gives no price, so the level rules get nothing to compare against.
std::optional<double> priceOf(const std::optional<Quote>& quote) {
    if (!quote || quote->suspended()) return std::nullopt;
    return quote->price;
}

// The first observation of a price alert: the last known quote, when it trades.
std::optional<PriceSight> firstSight(const std::optional<Quote>& quote) {
    if (!quote || quote->suspended()) return std::nullopt;
    return PriceSight{quote->price, quote->time};
}

}  // namespace

// The index is built at once so observeQuotes can look up symbols from the first call.
AlertBook::AlertBook(std::vector<Alert> stored, Writer writer)
    : m_alerts(std::move(stored)), m_writer(std::move(writer)) {
    indexSymbols();
}

const Alert* AlertBook::find(std::int64_t id) const {
    // A linear scan; with a repeated id the first alert in order wins.
    auto it = std::find_if(m_alerts.begin(), m_alerts.end(), [&](const Alert& a) { return a.id == id; });
    return it == m_alerts.end() ? nullptr : &*it;
}

Alert* AlertBook::findMutable(std::int64_t id) {
    // Reuses the const lookup; the pointer points into m_alerts, is null when the id is absent and
    // goes stale when the vector grows or shrinks.
    return const_cast<Alert*>(find(id));
}

// Rebuilt from scratch because the stored values are indexes into m_alerts, which any push_back,
// erase or reassignment shifts.
void AlertBook::indexSymbols() {
    m_bySymbol.clear();
    for (std::size_t i = 0; i < m_alerts.size(); ++i) m_bySymbol[m_alerts[i].symbol].push_back(i);
}

bool AlertBook::write(AlertChange& change) {
    // Whatever waits from a failed write goes first, in the same transaction.
    // An alert the change writes itself is written as the change has it.
    const auto inChange = [&](std::int64_t id) {
        const auto same = [&](const Alert& a) { return a.id == id; };
        return std::any_of(change.edited.begin(), change.edited.end(), same) ||
               std::any_of(change.observed.begin(), change.observed.end(), same) ||
               std::find(change.removed.begin(), change.removed.end(), id) != change.removed.end();
    };
    // Waiting alerts are copied from their current in-memory state, so the newest observation is
    // what gets stored; an id no longer in m_alerts is skipped.
    for (std::int64_t id : m_unsavedAlerts) {
        const Alert* alert = find(id);
        if (alert && !inChange(id)) change.observed.push_back(*alert);
    }
    // The count lets exactly the prepended events be cut off again, so the caller gets back only
    // its own events.
    const std::size_t waitingEvents = m_unsavedEvents.size();
    change.events.insert(change.events.begin(), m_unsavedEvents.begin(), m_unsavedEvents.end());
    // With nothing to write and nothing waiting, the writer is never called and the call counts as
    // success; flush relies on this.
    if (change.empty()) return true;
    // The waiting events are taken out again so that commitObservations, which appends the
    // caller's events to m_unsavedEvents, does not store them twice.
    if (!m_writer(change)) {
        change.events.erase(change.events.begin(), change.events.begin() + waitingEvents);
        return false;
    }
    // Only after success is nothing left waiting; the caller's events keep the ids the writer gave
    // them.
    m_unsavedAlerts.clear();
    m_unsavedEvents.clear();
    change.events.erase(change.events.begin(), change.events.begin() + waitingEvents);
    return true;
}

AlertOutcome AlertBook::insert(Alert alert) {
    AlertChange change;
    change.added.push_back(std::move(alert));
    if (!write(change)) return notWritten();
    // The copy from change.added carries the id the writer assigned, and it counts as observed in
    // this run, so its first cross never reports a previous time from the store.
    m_alerts.push_back(change.added.front());
    m_observedThisRun.insert(m_alerts.back().id);
    indexSymbols();
    return AlertOutcome{true, m_alerts.back().id, {}};
}

AlertOutcome AlertBook::replace(const Alert& alert, bool settings) {
    AlertChange change;
    (settings ? change.edited : change.observed).push_back(alert);
    // A failed write leaves memory untouched; the alert must still exist under its id.
    if (!write(change)) return notWritten();
    *findMutable(alert.id) = alert;
    return AlertOutcome{true, alert.id, {}};
}

// An empty change sends only what waits, and returns true at once when nothing waits.
bool AlertBook::flush() {
    AlertChange change;
    return write(change);
}

AlertOutcome AlertBook::addPrice(const std::string& symbol, AlertKind kind, double level,
                                 const std::optional<Quote>& lastKnown, UnixSeconds now) {
    if (!isMarketSymbol(symbol)) return refused("不是沪深证券代码：" + symbol);
    // The rule gets the last known price only when that quote trades.
    if (auto refusal = priceAlertRefusal(kind, level, priceOf(lastKnown))) return refused(*refusal);
    Alert alert;
    alert.symbol = symbol;
    // The name comes from the quote even when it is suspended; it is empty without a quote.
    alert.name = lastKnown ? lastKnown->name : std::string{};
    alert.kind = kind;
    alert.level = level;
    // Left empty for a missing or suspended quote, so a later traded quote becomes the first
    // observation.
    alert.lastPrice = firstSight(lastKnown);
    alert.createdAt = now;
    return insert(std::move(alert));
}

AlertOutcome AlertBook::addTrend(const std::string& symbol, const std::string& name, AlertPeriods periods,
                                 TrendSubjects subjects, UnixSeconds now) {
    if (!isMarketSymbol(symbol)) return refused("不是沪深证券代码：" + symbol);
    if (periods.empty() || subjects.empty()) return refused("趋势预警须选至少一个周期和一项趋势");
    Alert alert;
    alert.symbol = symbol;
    alert.name = name;
    alert.kind = AlertKind::Trend;
    alert.periods = periods;
    alert.subjects = subjects;
    alert.createdAt = now;
    return insert(std::move(alert));
}

AlertOutcome AlertBook::editPrice(std::int64_t id, AlertKind kind, double level,
                                  const std::optional<Quote>& lastKnown) {
    const Alert* found = find(id);
    if (!found) return notFound(id);
    if (!isPriceAlert(*found)) return refused("趋势预警没有价位");
    // A fresh traded price wins, else the stored sight's price: with a suspended quote and a
    // stored sight at 10.20, the new level is checked against 10.20; with neither, the rule gets
    // no price.
    const std::optional<double> price = lastKnown ? priceOf(lastKnown) : std::optional<double>{};
    const std::optional<double> known =
        price ? price : (found->lastPrice ? std::optional{found->lastPrice->price} : std::nullopt);
    if (auto refusal = priceAlertRefusal(kind, level, known)) return refused(*refusal);
    Alert alert = *found;
    alert.kind = kind;
    alert.level = level;
    // Every edit re-arms, so an alert waiting after a firing can fire again at the new level.
    alert.armed = true;
    // Without a traded quote the old sight is kept.
    if (auto sight = firstSight(lastKnown)) alert.lastPrice = sight;
    return replace(alert, true);
}

AlertOutcome AlertBook::editTrend(std::int64_t id, AlertPeriods periods, TrendSubjects subjects) {
    const Alert* found = find(id);
    if (!found) return notFound(id);
    if (found->kind != AlertKind::Trend) return refused("价格预警没有趋势周期");
    if (periods.empty() || subjects.empty()) return refused("趋势预警须选至少一个周期和一项趋势");
    Alert alert = *found;
    alert.periods = periods;
    alert.subjects = subjects;
    // The next completed bars become the first observation for the new periods and subjects.
    alert.lastTrend.clear();
    return replace(alert, true);
}

AlertOutcome AlertBook::remove(std::int64_t id) {
    // Checked first so an unknown id never reaches the writer.
    if (!find(id)) return notFound(id);
    AlertChange change;
    change.removed.push_back(id);
    if (!write(change)) return notWritten();
    std::erase_if(m_alerts, [&](const Alert& a) { return a.id == id; });
    // A removed alert must not be re-sent by a later write as waiting.
    m_unsavedAlerts.erase(id);
    indexSymbols();
    return AlertOutcome{true, id, {}};
}

AlertOutcome AlertBook::setEnabled(std::int64_t id, bool enabled) {
    const Alert* found = find(id);
    if (!found) return notFound(id);
    // Nothing to change, so nothing is written.
    if (found->enabled == enabled) return AlertOutcome{true, id, {}};
    Alert alert = *found;
    alert.enabled = enabled;
    if (enabled) {
        alert.lastPrice.reset();
        alert.lastTrend.clear();
    }
    return replace(alert, true);
}

AlertOutcome AlertBook::rearm(std::int64_t id) {
    const Alert* found = find(id);
    if (!found) return notFound(id);
    // Already armed: success without a write.
    if (found->armed) return AlertOutcome{true, id, {}};
    Alert alert = *found;
    alert.armed = true;
    // Only state changes, so it is written as an observation and keeps a level another copy of the
    // program changed.
    return replace(alert, false);
}

std::vector<AlertEvent> AlertBook::commitObservations(const std::vector<std::size_t>& changed,
                                                      std::vector<AlertEvent> events) {
    AlertChange change;
    change.observed.reserve(changed.size());
    // These alerts are in change.observed already, and their ids go back to the waiting set only
    // if the write fails.
    for (std::size_t i : changed) {
        change.observed.push_back(m_alerts[i]);
        m_unsavedAlerts.erase(m_alerts[i].id);
    }
    change.events = std::move(events);
    // On success the events carry the ids the store gave.
    if (write(change)) return std::move(change.events);
    // Kept for the next write: the events are told now and stored then.
    for (std::size_t i : changed) m_unsavedAlerts.insert(m_alerts[i].id);
    // The events are still returned with id 0, so the caller can tell them now.
    m_unsavedEvents.insert(m_unsavedEvents.end(), change.events.begin(), change.events.end());
    return std::move(change.events);
}

std::vector<AlertEvent> AlertBook::observeQuotes(std::span<const Quote> quotes, UnixSeconds now) {
    std::vector<std::size_t> changed;
    std::vector<AlertEvent> events;
    for (const Quote& quote : quotes) {
        auto it = m_bySymbol.find(quote.symbol);
        // Quotes for symbols without alerts are skipped.
        if (it == m_bySymbol.end()) continue;
        for (std::size_t i : it->second) {
            Alert& alert = m_alerts[i];
            if (!alert.enabled || !isPriceAlert(alert)) continue;
            PriceStep step = observePrice(alert, quote.price, quote.time);
            if (step.outcome == PriceStep::Outcome::Ignored) continue;
            // True only the first time a quote reaches this alert in this run, and never for an
            // alert added in this run, so only that firing can carry the stored previous time.
            const bool fromStore = m_observedThisRun.insert(alert.id).second;
            const std::optional<PriceSight> previous = alert.lastPrice;
            // An observation that leaves both the last sight and the name unchanged needs no
            // write.
            if (step.outcome == PriceStep::Outcome::Observed && previous == step.alert.lastPrice &&
                (quote.name.empty() || quote.name == alert.name))
                continue;
            // A quote without a name keeps the alert's name.
            if (!quote.name.empty()) step.alert.name = quote.name;
            if (step.outcome == PriceStep::Outcome::Fired) {
                step.alert.lastFired = AlertFiring{now, quote.price, std::nullopt};
                AlertEvent event;
                event.alertId = alert.id;
                event.symbol = alert.symbol;
                event.name = step.alert.name;
                event.kind = alert.kind;
                event.firedAt = now;
                event.observedAt = quote.time;
                // A firing from the store reports the previous time only when a previous sight
                // exists.
                if (fromStore && previous) event.previousObservedAt = previous->at;
                event.price = quote.price;
                event.level = alert.level;
                events.push_back(std::move(event));
            }
            // The reference into m_alerts stays valid because the vector is not resized in this
            // loop.
            alert = std::move(step.alert);
            changed.push_back(i);
        }
    }
    // Nothing changed means nothing fired, so no write.
    if (changed.empty()) return events;
    return commitObservations(changed, std::move(events));
}

std::vector<AlertEvent> AlertBook::observeTrend(const std::string& symbol, std::span<const TrendSight> sights,
                                                const PeriodPrices& closes, UnixSeconds now) {
    std::vector<std::size_t> changed;
    std::vector<AlertEvent> events;
    auto it = m_bySymbol.find(symbol);
    if (it == m_bySymbol.end()) return events;
    for (std::size_t i : it->second) {
        Alert& alert = m_alerts[i];
        if (!alert.enabled || alert.kind != AlertKind::Trend) continue;
        // Marked before the sights are seen, so the alert loses its from-store status even if
        // every sight is ignored.
        const bool fromStore = m_observedThisRun.insert(alert.id).second;
        bool touched = false;
        // Sights are applied in order, each step starting from the alert the previous one left, so
        // one call can fire several times.
        for (const TrendSight& sight : sights) {
            TrendStep step = observeTrendSight(alert, sight);
            if (step.outcome == TrendStep::Outcome::Ignored) continue;
            touched = true;
            if (step.outcome == TrendStep::Outcome::Fired) {
                const double close = priceOf(closes, sight.period);
                step.alert.lastFired = AlertFiring{now, close, sight.bar};
                AlertEvent event;
                event.alertId = alert.id;
                event.symbol = alert.symbol;
                event.name = alert.name;
                event.kind = AlertKind::Trend;
                event.firedAt = now;
                event.observedAt = sight.bar;
                if (fromStore) event.previousObservedAt = step.previous->bar;
                event.price = close;
                event.subject = sight.subject;
                event.period = sight.period;
                event.direction = sight.direction;
                events.push_back(std::move(event));
            }
            alert = std::move(step.alert);
        }
        // An alert is written once, however many of its sights counted.
        if (touched) changed.push_back(i);
    }
    if (changed.empty()) return events;
    return commitObservations(changed, std::move(events));
}

// Armed and waiting alerts both count; sort then unique leaves each symbol once.
std::vector<std::string> AlertBook::quoteSymbols() const {
    std::vector<std::string> symbols;
    for (const Alert& alert : m_alerts)
        if (alert.enabled && isPriceAlert(alert)) symbols.push_back(alert.symbol);
    std::sort(symbols.begin(), symbols.end());
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
    return symbols;
}

std::vector<std::string> AlertBook::trendSymbols() const {
    std::vector<std::string> symbols;
    for (const Alert& alert : m_alerts)
        if (alert.enabled && alert.kind == AlertKind::Trend) symbols.push_back(alert.symbol);
    std::sort(symbols.begin(), symbols.end());
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
    return symbols;
}

void AlertBook::reload(std::vector<Alert> stored) {
    // An alert whose state waits for a write keeps the state this book has.
    for (Alert& alert : stored) {
        // Only alerts waiting for a write keep this book's state; their settings always come from
        // the store.
        if (!m_unsavedAlerts.contains(alert.id)) continue;
        if (const Alert* mine = find(alert.id)) {
            alert.armed = mine->armed;
            alert.lastPrice = mine->lastPrice;
            alert.lastTrend = mine->lastTrend;
            alert.lastFired = mine->lastFired;
        }
    }
    // Waiting events and the observed-this-run set are kept; a waiting id missing from `stored`
    // stays in the set, and write skips it because find fails.
    m_alerts = std::move(stored);
    indexSymbols();
}

}  // namespace zorvik
