/*
 * Routes alert notices through a flood gate timed in milliseconds since construction: admitted
 * notices go to the notifier at once, held ones become a summary the gate releases when due, and a
 * single-shot timer is rearmed after each delivery and summary. Notices the notifier reports
 * unshown go to a tray message when a tray exists and are always signalled onward.
 */
#include "app/alert_delivery.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSystemTrayIcon>

#include "app/freedesktop_notifier.h"

namespace zorvik {

AlertDelivery::AlertDelivery(QObject* parent)
    : AlertDelivery(std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus()), FloodLimits{},
                    parent) {}

AlertDelivery::AlertDelivery(std::unique_ptr<AlertNotifier> notifier, FloodLimits limits, QObject* parent)
    : QObject(parent), m_notifier(std::move(notifier)), m_gate(limits) {
    m_clock.start();
    m_summaryTimer.setSingleShot(true);
    m_summaryTimer.setTimerType(Qt::PreciseTimer);
    // Each timeout sends whatever summary is due, then rearms for the gate's next due time or
    // stops.
    connect(&m_summaryTimer, &QTimer::timeout, this, [this] {
        sendDueSummary();
        armSummaryTimer();
    });
    // The notifier may report a failure after show() has returned; fallBack handles it then.
    connect(m_notifier.get(), &AlertNotifier::notShown, this, &AlertDelivery::fallBack);
}

AlertDelivery::~AlertDelivery() = default;

void AlertDelivery::deliver(const AlertNotice& notice) {
    // A summary already due tells of alerts older than this one.
    sendDueSummary();
    if (m_gate.admit(notice.symbol, m_clock.elapsed())) send(notice);
    armSummaryTimer();
}

void AlertDelivery::send(const AlertNotice& notice) {
    m_notifier->show(notice);
    if (m_sound) QApplication::beep();
}

void AlertDelivery::sendDueSummary() {
    if (const std::optional<int> count = m_gate.takeSummary(m_clock.elapsed()))
        send({std::string(), heldAlertsSummary(*count), "每一条都在预警窗口的预警记录里"});
}

void AlertDelivery::armSummaryTimer() {
    if (const std::optional<std::int64_t> due = m_gate.summaryDue())
        m_summaryTimer.start(static_cast<int>(std::max<std::int64_t>(0, *due - m_clock.elapsed())));
    else
        m_summaryTimer.stop();
}

void AlertDelivery::fallBack(const AlertNotice& notice, const QString& reason) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!m_tray) {
            // Created once, with this as parent, and reused for every later fallback.
            m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
            m_tray->setToolTip(QStringLiteral("ZORVIK"));
            m_tray->show();
        }
        m_tray->showMessage(QString::fromStdString(notice.summary), QString::fromStdString(notice.body));
    }
    emit notShownOnDesktop(notice, reason);
}

}  // namespace zorvik
