#pragma once

#include <QDBusConnection>
#include <QString>
#include <map>
#include <optional>
#include <string>

#include "app/alert_notifier.h"

class QDBusPendingCallWatcher;

namespace zorvik {

/// Alert notices as desktop notifications through the freedesktop
/// notification service (org.freedesktop.Notifications) on a D-Bus
/// connection. Calls are asynchronous and time out, so a missing, failing or
/// hanging service never holds up the thread; each of these ends in notShown.
/// The id the service gives a symbol's notification is passed back with the
/// symbol's next notice, which replaces it instead of stacking another.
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
    ~FreedesktopNotifier() override;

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

    void send(const AlertNotice& notice, uint replacesId);
    void answered(QDBusPendingCallWatcher* call, const AlertNotice& notice);

    QDBusConnection m_bus;
    int m_replyTimeoutMs;
    QString m_icon;
    std::map<std::string, Shown> m_shown;
};

/// The icon the notification service is to show: the program's own icon
/// file as a file:// address, beside the installed program or in the source
/// tree, else its name in the icon theme.
QString notificationIcon(const QString& applicationDir);

/// The reason given to the user when the service did not show a notice,
/// from the D-Bus error name and message.
QString notShownReason(const QString& errorName, const QString& errorMessage);

}  // namespace zorvik
