#pragma once

#include <QDBusConnection>
#include <QDBusPendingReply>
#include <QString>
#include <map>
#include <optional>
#include <string>

#include "app/alert_notifier.h"

namespace zorvik {

/// Alert notices as desktop notifications through the freedesktop
/// notification service (org.freedesktop.Notifications) on a D-Bus
/// connection. Calls are asynchronous and time out, so a missing, failing or
/// hanging service never holds up the thread; each of these ends in notShown.
/// The id the service gives a symbol's notification is passed back with the
/// symbol's next notice, which replaces it instead of stacking another; a
/// notice that comes while the symbol's last call is unanswered waits for its
/// id, and of several waiting only the newest goes, as it would replace the
/// others at once.
class FreedesktopNotifier final : public AlertNotifier {
    Q_OBJECT
public:
    /// How long the service may take to answer. Servers answer in
    /// milliseconds; one that takes seconds is taken as hanging.
    static constexpr int kDefaultReplyTimeoutMs = 3000;

    /// `bus` is normally QDBusConnection::sessionBus(), the bus that
    /// DBUS_SESSION_BUS_ADDRESS names; it may be one that is not connected.
    explicit FreedesktopNotifier(QDBusConnection bus, int replyTimeoutMs = kDefaultReplyTimeoutMs,
                                 QObject* parent = nullptr);

    void show(const AlertNotice& notice) override;

private:
    // What is known of one symbol's notification on the desktop.
    struct Shown {
        uint id = 0;  // 0: none the service told us of
        bool asking = false;
        // The symbol's latest notice that came while a call was under way:
        // it goes once that call has given the id it is to replace.
        std::optional<AlertNotice> next;
    };

    void send(const AlertNotice& notice);
    void answered(const AlertNotice& notice, const QDBusPendingReply<uint>& reply);

    QDBusConnection m_bus;
    int m_replyTimeoutMs;
    QString m_icon;
    std::map<std::string, Shown> m_shown;
};

}  // namespace zorvik
