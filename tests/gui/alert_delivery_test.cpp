#include "app/alert_delivery.h"

#include <sys/prctl.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <vector>

#include "app/freedesktop_notifier.h"
#include "support/qt_test_main.h"

using namespace zorvik;

// Alert notices through a real message bus of the test's own, to a
// notification server of the test's own on it: what arrives, the ids that
// make a security's next notice replace its last, the fallback when the
// service is missing or hangs while the window goes on, and the summary of
// notices the flood limits held back.

namespace {

// Everyone may own any name and talk to anyone; no services to start.
const char* const kBusConfig = R"(<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A message bus of the test's own: a dbus-daemon that knows no services to
// start, so no notification daemon installed on the machine can answer in
// place of the test's server. Killed with this object, whatever the test did.
class PrivateBus {
public:
    // Empty address and `error` set when the daemon did not come up.
    explicit PrivateBus(const QString& folder) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) {
            m_error = QStringLiteral(
                "dbus-daemon is not installed (Debian package dbus, in scripts/install-deps.sh)");
            return;
        }
        const QString config = folder + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QString::fromUtf8(kBusConfig).arg(folder).toUtf8()) < 0) {
            m_error = QStringLiteral("cannot write ") + config;
            return;
        }
        file.close();
        // Ended with this process too when the test is killed or crashes.
        m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_daemon.start(program, {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                                 QStringLiteral("--nofork")});
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            m_error = QStringLiteral("dbus-daemon gave no address: ") +
                      QString::fromUtf8(m_daemon.readAllStandardError());
    }
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    const QString& address() const { return m_address; }
    const QString& error() const { return m_error; }

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

}  // namespace

// What a desktop's notification service offers, recording each notice.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };

    std::vector<Received> received;
    // False: every Notify is left without an answer, as by a hung service.
    bool answers = true;
    uint nextId = 41;

    const Received* withSummary(const QString& summary) const {
        for (const Received& r : received)
            if (r.summary == summary) return &r;
        return nullptr;
    }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout,
                const QDBusMessage& message) {
        received.push_back({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        if (!answers) message.setDelayedReply(true);
        return replacesId != 0 ? replacesId : nextId++;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("ZORVIK tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test server");
    }
    void CloseNotification(uint) {}
};

class AlertDeliveryTest : public QObject {
    Q_OBJECT

    const QString kServerConnection = QStringLiteral("notification-server");
    QTemporaryDir m_folder;
    std::unique_ptr<PrivateBus> m_bus;
    NotificationServer m_server;

    QDBusConnection serverBus() const { return QDBusConnection(kServerConnection); }

    // The program's own way to the desktop: the session bus, which the test
    // pointed at its bus; `limits` short enough for a test where it matters.
    static std::unique_ptr<AlertDelivery> delivery(
        FloodLimits limits = {}, int replyTimeoutMs = FreedesktopNotifier::kDefaultReplyTimeoutMs) {
        return std::make_unique<AlertDelivery>(
            std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus(), replyTimeoutMs), limits);
    }

    // A notice that finds no service comes back once, unchanged, with the reason.
    static void fallsBack(AlertDelivery& alerts) {
        const AlertNotice notice{"sh600519", "贵州茅台 600519 下穿 1500.00", "现价 1499.50"};
        QSignalSpy notShown(&alerts, &AlertDelivery::notShownOnDesktop);
        alerts.deliver(notice);
        QVERIFY(notShown.wait(10000));
        QCOMPARE(notShown.count(), 1);
        QCOMPARE(notShown[0][0].value<AlertNotice>(), notice);
        QCOMPARE(notShown[0][1].toString(), QStringLiteral("没有桌面通知服务"));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_bus = std::make_unique<PrivateBus>(m_folder.path());
        if (m_bus->address().isEmpty()) QFAIL(qPrintable(m_bus->error()));
        // Before anything asks for the session bus: it is connected once, to
        // the address the variable names then.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        QDBusConnection server = QDBusConnection::connectToBus(m_bus->address(), kServerConnection);
        QVERIFY2(server.isConnected(), qPrintable(server.lastError().message()));
        QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the session bus is not the test's bus");
        QVERIFY2(server.interface()->isServiceRegistered(QDBusConnection::sessionBus().baseService()),
                 "the session bus was connected elsewhere before the test could point it at its own");
    }

    void init() {
        m_server.received.clear();
        m_server.answers = true;
        m_server.nextId = 41;
        QVERIFY(serverBus().registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(kServerConnection);
        m_bus.reset();
    }

    void theExactTextsArriveWithTheProgramsNameAndIcon() {
        const auto alerts = delivery();
        alerts->deliver({"sh600000", "浦发银行 600000 上穿 10.50", "现价 10.52，14:03:05，日线"});
        QTRY_COMPARE(m_server.received.size(), 1u);
        const NotificationServer::Received& got = m_server.received[0];
        QCOMPARE(got.summary, QStringLiteral("浦发银行 600000 上穿 10.50"));
        QCOMPARE(got.body, QStringLiteral("现价 10.52，14:03:05，日线"));
        QCOMPARE(got.appName, QStringLiteral("ZORVIK"));
        QCOMPARE(got.appIcon, QStringLiteral("file://" ZORVIK_SOURCE_DIR "/src/app/icons/zorvik.svg"));
        QCOMPARE(got.replacesId, 0u);
        QVERIFY(got.actions.isEmpty());
        QVERIFY(got.hints.isEmpty());
        QCOMPARE(got.expireTimeout, -1);
    }

    void aSecuritysNextNoticeReplacesItsLastOnly() {
        const auto alerts = delivery({0, 100, 60'000});
        // A burst: each security's second notice goes while its first may
        // still wait for its id.
        alerts->deliver({"sh600000", "浦发银行 1", ""});
        alerts->deliver({"sz000001", "平安银行 1", ""});
        alerts->deliver({"sh600000", "浦发银行 2", ""});
        alerts->deliver({"sz000001", "平安银行 2", ""});
        QTRY_COMPARE(m_server.received.size(), 4u);
        alerts->deliver({"sh600000", "浦发银行 3", ""});
        QTRY_COMPARE(m_server.received.size(), 5u);
        // The server numbers new notifications from 41 on, in the order they come.
        const std::pair<const char*, uint> expected[] = {
            {"浦发银行 1", 0}, {"平安银行 1", 0}, {"浦发银行 2", 41}, {"平安银行 2", 42}, {"浦发银行 3", 41}};
        for (const auto& [summary, replacesId] : expected) {
            const NotificationServer::Received* got = m_server.withSummary(QString::fromUtf8(summary));
            QVERIFY2(got, summary);
            QCOMPARE(got->replacesId, replacesId);
        }
    }

    void withoutAServiceTheNoticeFallsBack() {
        QVERIFY(serverBus().unregisterService(QStringLiteral("org.freedesktop.Notifications")));
        const auto alerts = delivery();
        fallsBack(*alerts);
        // No bus at all, as when DBUS_SESSION_BUS_ADDRESS names none.
        const QDBusConnection nowhere = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("no-bus-here")),
            QStringLiteral("nowhere"));
        QVERIFY(!nowhere.isConnected());
        AlertDelivery offBus(std::make_unique<FreedesktopNotifier>(nowhere), FloodLimits{});
        fallsBack(offBus);
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    }

    void aHungServiceLeavesTheWindowResponsiveAndFallsBack() {
        m_server.answers = false;
        QLineEdit lookup;
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        const auto alerts = delivery({}, 1500);
        // What the window had taken when the fallback came.
        QString typedBeforeFallback;
        connect(alerts.get(), &AlertDelivery::notShownOnDesktop, &lookup,
                [&] { typedBeforeFallback = lookup.text(); });
        QSignalSpy notShown(alerts.get(), &AlertDelivery::notShownOnDesktop);
        alerts->deliver({"sz000002", "万科A 000002 上穿 8.00", "现价 8.01"});
        QCoreApplication::postEvent(&lookup, new QKeyEvent(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6"));
        QTRY_COMPARE(lookup.text(), QStringLiteral("6"));
        QTRY_COMPARE(m_server.received.size(), 1u);
        QVERIFY(notShown.wait(10000));
        QCOMPARE(typedBeforeFallback, QStringLiteral("6"));
        QCOMPARE(notShown[0][1].toString(), QStringLiteral("桌面通知服务没有及时回应"));
    }

    void noticesHeldBackArriveAsOneSummaryWithTheirCount() {
        const auto alerts = delivery({2'000, 20, 60'000});
        alerts->deliver({"sh600000", "浦发银行 1", ""});
        alerts->deliver({"sh600000", "浦发银行 2", ""});
        alerts->deliver({"sh600000", "浦发银行 3", ""});
        QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 2u, 15000);
        QCOMPARE(m_server.received[0].summary, QStringLiteral("浦发银行 1"));
        QCOMPARE(m_server.received[1].summary, QStringLiteral("另有 2 条预警"));
        QCOMPARE(m_server.received[1].body, QStringLiteral("每一条都在预警窗口的预警记录里"));
        QCOMPARE(m_server.received[1].replacesId, 0u);
    }
};

ZORVIK_QTEST_MAIN(AlertDeliveryTest)
#include "alert_delivery_test.moc"
