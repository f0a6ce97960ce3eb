#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "alerts/flood_gate.h"
#include "app/alert_notice.h"
#include "app/alert_notifier.h"

class QSystemTrayIcon;

namespace zorvik {

/// How fired alerts reach the user outside the window: a desktop
/// notification per alert within the flood limits, one summary notification
/// for those held back, the tray's message where the desktop did not show
/// one, and the sound when it is on. The window owns one and keeps its own
/// record of every alert; notShownOnDesktop tells it which ones the desktop
/// did not show.
class AlertDelivery final : public QObject {
    Q_OBJECT
public:
    /// Through the desktop's notification service on the session bus.
    explicit AlertDelivery(QObject* parent = nullptr);
    /// Through `notifier`, which must not be null, with the given flood limits.
    AlertDelivery(std::unique_ptr<AlertNotifier> notifier, FloodLimits limits, QObject* parent = nullptr);
    ~AlertDelivery() override;

    /// Shows `notice` now, or counts it into the summary that goes once the
    /// flood limits allow. Returns at once.
    void deliver(const AlertNotice& notice);

    /// 设置 → 预警声音: a beep with every notification that goes out.
    void setSoundEnabled(bool on) { m_sound = on; }
    bool soundEnabled() const { return m_sound; }

signals:
    /// The desktop's notification service did not show `notice` (none runs,
    /// it failed, or it did not answer in time); it went to the tray's message
    /// where there is a tray. `reason` is in words for the user.
    void notShownOnDesktop(const zorvik::AlertNotice& notice, const QString& reason);

private:
    void send(const AlertNotice& notice);
    void sendDueSummary();
    void armSummaryTimer();
    void fallBack(const AlertNotice& notice, const QString& reason);

    std::unique_ptr<AlertNotifier> m_notifier;
    FloodGate m_gate;
    QElapsedTimer m_clock;
    QTimer m_summaryTimer;
    QSystemTrayIcon* m_tray = nullptr;  // made when first needed, a child of this
    bool m_sound = false;
};

}  // namespace zorvik
