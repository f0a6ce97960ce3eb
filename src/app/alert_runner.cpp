/*
 * Ties the alert book to the store and to desktop delivery: the book writes each change through a
 * callback into the store, the runner keeps a newest-first record of at most 1000 fired events,
 * and fired events are recorded and signalled before going to an AlertDelivery made on first use.
 * Each store call is followed by keepSound on the keeper. With no store open, alerts and record
 * load empty and changes are not written.
 */
#include "app/alert_runner.h"

#include <algorithm>

#include "alerts/alert_text.h"
#include "app/store_keeper.h"

namespace zorvik {
namespace {

// As many fired events as the record shows.
constexpr int kRecordLength = 1000;

}  // namespace

AlertRunner::AlertRunner(StoreKeeper& store, std::function<UnixSeconds()> now, NotifierMaker makeNotifier,
                         QObject* parent)
    : QObject(parent),
      m_store(store),
      m_now(std::move(now)),
      m_book({},
             [this](AlertChange& change) {
                 BarStore* barStore = m_store.barStore();
                 // With no store open the change is reported unwritten to the book.
                 if (!barStore) return false;
                 const bool written = barStore->applyAlertChange(change);
                 // Called after the write whether or not it succeeded.
                 m_store.keepSound();
                 return written;
             }),
      m_makeNotifier(std::move(makeNotifier)) {}

AlertDelivery& AlertRunner::delivery() {
    if (!m_delivery) {
        // The injected notifier maker is used when given, otherwise the session-bus notifier;
        // nothing is built until the first alert goes out.
        m_delivery = m_makeNotifier ? new AlertDelivery(m_makeNotifier(), FloodLimits{}, this)
                                    : new AlertDelivery(this);
        // Carries over a sound setting chosen before the delivery existed.
        m_delivery->setSoundEnabled(m_sound);
        connect(m_delivery, &AlertDelivery::notShownOnDesktop, this, &AlertRunner::notShownOnDesktop);
    }
    return *m_delivery;
}

void AlertRunner::setSoundEnabled(bool on) {
    m_sound = on;
    if (m_delivery) m_delivery->setSoundEnabled(on);
}

void AlertRunner::load() {
    BarStore* store = m_store.barStore();
    std::optional<std::vector<Alert>> alerts;
    std::optional<std::vector<AlertEvent>> events;
    if (store) {
        alerts = store->alerts();
        // Reads only as many events as the record keeps.
        events = store->alertEvents(kRecordLength);
        m_store.keepSound();
    }
    // No store, or a read giving nothing, leaves the book and record empty.
    m_book.reload(alerts.value_or(std::vector<Alert>{}));
    m_record = events.value_or(std::vector<AlertEvent>{});
    emit alertsChanged();
    emit recordChanged();
}

bool AlertRunner::unseen(const std::string& symbol) const {
    return std::any_of(m_record.begin(), m_record.end(),
                       [&](const AlertEvent& event) { return !event.seen && event.symbol == symbol; });
}

std::vector<AlertLevel> AlertRunner::levelsOf(const std::string& symbol) const {
    std::vector<AlertLevel> levels;
    for (const Alert& alert : m_book.alerts())
        if (alert.symbol == symbol && isPriceAlert(alert) && alert.enabled)
            levels.push_back(AlertLevel{alert.id, alert.level, alert.armed});
    return levels;
}

AlertOutcome AlertRunner::changed(AlertOutcome outcome) {
    // alertsChanged is emitted only when the book reports the change done.
    if (outcome.done) emit alertsChanged();
    return outcome;
}

AlertOutcome AlertRunner::addPrice(const std::string& symbol, AlertKind kind, double level,
                                   const std::optional<Quote>& lastKnown) {
    return changed(m_book.addPrice(symbol, kind, level, lastKnown, m_now()));
}

AlertOutcome AlertRunner::addTrend(const std::string& symbol, const std::string& name, AlertPeriods periods) {
    return changed(m_book.addTrend(symbol, name, periods, TrendSubjects{}, m_now()));
}

AlertOutcome AlertRunner::editPrice(std::int64_t id, AlertKind kind, double level,
                                    const std::optional<Quote>& lastKnown) {
    return changed(m_book.editPrice(id, kind, level, lastKnown));
}

AlertOutcome AlertRunner::editTrend(std::int64_t id, AlertPeriods periods) {
    const Alert* alert = m_book.find(id);
    // The alert's current subjects are kept; an unknown id passes empty subjects and the book
    // decides the outcome.
    return changed(m_book.editTrend(id, periods, alert ? alert->subjects : TrendSubjects{}));
}

AlertOutcome AlertRunner::remove(std::int64_t id) {
    return changed(m_book.remove(id));
}

AlertOutcome AlertRunner::setEnabled(std::int64_t id, bool enabled) {
    return changed(m_book.setEnabled(id, enabled));
}

void AlertRunner::observeQuotes(const std::vector<Quote>& quotes) {
    take(m_book.observeQuotes(quotes, m_now()));
}

void AlertRunner::observeTrend(const std::string& symbol, const TrendSnapshot& snapshot) {
    take(m_book.observeTrend(symbol, snapshot.sights, snapshot.closes, m_now()));
}

void AlertRunner::take(std::vector<AlertEvent> events) {
    if (events.empty()) return;
    // The record and the mark first: they hold whatever the desktop does with the notice.
    for (const AlertEvent& event : events) m_record.insert(m_record.begin(), event);
    // Trimming drops the oldest events past 1000.
    if (m_record.size() > static_cast<std::size_t>(kRecordLength)) m_record.resize(kRecordLength);
    emit alertsChanged();
    emit recordChanged();
    for (const AlertEvent& event : events)
        delivery().deliver(AlertNotice{event.symbol, alertSummary(event), alertBody(event)});
}

void AlertRunner::markSeen(const std::string& symbol) {
    bool any = false;
    for (AlertEvent& event : m_record) {
        // An empty symbol marks every unseen event of every security.
        if (event.seen || (!symbol.empty() && event.symbol != symbol)) continue;
        event.seen = true;
        any = true;
    }
    // Nothing changed, so no store write and no signal.
    if (!any) return;
    if (BarStore* store = m_store.barStore()) {
        store->markAlertEventsSeen(symbol);
        m_store.keepSound();
    }
    emit recordChanged();
}

bool AlertRunner::clearRecord() {
    BarStore* store = m_store.barStore();
    if (store) {
        const bool cleared = store->clearAlertEvents();
        m_store.keepSound();
        // A failed store clear keeps the in-memory record and returns false; with no store only
        // memory is cleared.
        if (!cleared) return false;
    }
    m_record.clear();
    emit recordChanged();
    return true;
}

}  // namespace zorvik
