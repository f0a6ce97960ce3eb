#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alerting/trend_sights.h"
#include "alerts/alert_book.h"
#include "app/alert_delivery.h"
#include "drawings/alert_line_drawer.h"

namespace zorvik {

class StoreKeeper;

/// The alerts as the window runs them: the AlertBook over the bar store,
/// fed with every quote reply and every trend seen on completed bars; what
/// fires goes to the record (预警记录), marks its security unseen, and is
/// handed to the delivery, whatever the delivery then makes of it.
class AlertRunner final : public QObject {
    Q_OBJECT
public:
    /// Makes what shows the notices on the desktop.
    using NotifierMaker = std::function<std::unique_ptr<AlertNotifier>()>;

    /// `store` must outlive the runner; `now` reads the window's clock;
    /// `makeNotifier` is called when the first alert fires (empty: the
    /// desktop's notification service on the session bus), so that a run
    /// without alerts never connects to a bus.
    AlertRunner(StoreKeeper& store, std::function<UnixSeconds()> now, NotifierMaker makeNotifier,
                QObject* parent);

    /// Reads the alerts and the record from the store in use (none without one).
    void load();

    const AlertBook& book() const { return m_book; }
    /// Every fired event kept, newest first.
    const std::vector<AlertEvent>& record() const { return m_record; }
    /// Whether `symbol` has a fired event the user has not seen.
    bool unseen(const std::string& symbol) const;
    /// The price alerts of `symbol` as its price panels show them.
    std::vector<AlertLevel> levelsOf(const std::string& symbol) const;
    /// 设置/预警声音: a sound with every notification.
    void setSoundEnabled(bool on);

    /// The user's changes (see AlertBook); the outcome says why one was not made.
    AlertOutcome addPrice(const std::string& symbol, AlertKind kind, double level,
                          const std::optional<Quote>& lastKnown);
    AlertOutcome addTrend(const std::string& symbol, const std::string& name, AlertPeriods periods);
    AlertOutcome editPrice(std::int64_t id, AlertKind kind, double level,
                           const std::optional<Quote>& lastKnown);
    AlertOutcome editTrend(std::int64_t id, AlertPeriods periods);
    AlertOutcome remove(std::int64_t id);
    AlertOutcome setEnabled(std::int64_t id, bool enabled);

    /// Checks the price alerts against `quotes`.
    void observeQuotes(const std::vector<Quote>& quotes);
    /// Checks the trend alerts of `symbol` against what its completed bars show.
    void observeTrend(const std::string& symbol, const TrendSnapshot& snapshot);

    /// The user has seen `symbol` (opened its chart); every security when empty (opened the record).
    void markSeen(const std::string& symbol);
    /// 清除: empties the record; the alerts stay. False when the store could not be written.
    bool clearRecord();

signals:
    /// The alerts set changed: an alert was added, changed or removed, or fired.
    void alertsChanged();
    /// The record or what is unseen changed.
    void recordChanged();
    /// The desktop did not show `notice` (see AlertDelivery::notShownOnDesktop).
    void notShownOnDesktop(const zorvik::AlertNotice& notice, const QString& reason);

private:
    AlertOutcome changed(AlertOutcome outcome);
    void take(std::vector<AlertEvent> events);
    AlertDelivery& delivery();

    StoreKeeper& m_store;
    std::function<UnixSeconds()> m_now;
    AlertBook m_book;
    std::vector<AlertEvent> m_record;
    NotifierMaker m_makeNotifier;
    AlertDelivery* m_delivery = nullptr;  ///< made when the first alert fires
    bool m_sound = false;
};

}  // namespace zorvik
