#include "app/freedesktop_notifier.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace zorvik {
namespace {

// The program's icon file beside the installed program, else in the source
// tree, as a file:// address any service can read; else its name in the
// icon theme, where the installation put it too.
QString notificationIcon() {
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() +
            QStringLiteral("/../share/icons/hicolor/scalable/apps/zorvik.svg"),
        QStringLiteral(ZORVIK_SOURCE_DIR "/src/app/icons/zorvik.svg"),
    };
    for (const QString& path : candidates)
        if (QFileInfo::exists(path))
            return QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()).toString();
    return QStringLiteral("zorvik");
}

QString notShownReason(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::NoServer:
        case QDBusError::Disconnected:
            return QStringLiteral("没有桌面通知服务");
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            return QStringLiteral("桌面通知服务没有及时回应");
        default:
            return QStringLiteral("桌面通知服务出错：%1")
                .arg(error.message().isEmpty() ? error.name() : error.message());
    }
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, int replyTimeoutMs, QObject* parent)
    : AlertNotifier(parent),
      m_bus(std::move(bus)),
      m_replyTimeoutMs(replyTimeoutMs),
      m_icon(notificationIcon()) {}

void FreedesktopNotifier::show(const AlertNotice& notice) {
    Shown& shown = m_shown[notice.symbol];
    if (shown.asking) {
        shown.next = notice;
        return;
    }
    send(notice);
}

void FreedesktopNotifier::send(const AlertNotice& notice) {
    Shown& shown = m_shown[notice.symbol];
    shown.asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
    // expire_timeout): -1 leaves how long it shows to the service.
    call << QStringLiteral("ZORVIK") << shown.id << m_icon << QString::fromStdString(notice.summary)
         << QString::fromStdString(notice.body) << QStringList() << QVariantMap() << qint32(-1);
    const QDBusPendingCall pending = m_bus.asyncCall(call, m_replyTimeoutMs);
    if (!m_bus.isConnected()) {
        // Without a connection the call is an error at once, which no
        // watcher would report; it is answered after show() returned, as
        // any other.
        QMetaObject::invokeMethod(
            this, [this, notice, pending] { answered(notice, pending); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                answered(notice, *finished);
            });
}

void FreedesktopNotifier::answered(const AlertNotice& notice, const QDBusPendingReply<uint>& reply) {
    Shown& shown = m_shown[notice.symbol];
    shown.asking = false;
    if (reply.isError())
        emit notShown(notice, notShownReason(reply.error()));
    else
        shown.id = reply.value();
    if (shown.next && !shown.asking) {
        const AlertNotice next = std::move(*shown.next);
        shown.next.reset();
        send(next);
    }
}

}  // namespace zorvik
