#include "app/demo_market.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QScopeGuard>
#include <QUrl>
#include <QtTest>
#include <cstdint>

#include "support/child_process.h"
#include "support/qt_test_main.h"

using namespace zorvik;
using namespace std::chrono_literals;

namespace {

// True when something accepts a connection on the loopback port.
bool listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

int portOf(const QString& baseUrl) {
    return QUrl(baseUrl).port();
}

}  // namespace

class DemoMarketTest : public QObject {
    Q_OBJECT
private slots:
    // A starter killed outright runs no destructor: the server ends on its own
    // once the pipe from the starter closes.
    void serverEndsWithinASecondOfItsStartersKill() {
        ChildProcess holder({ZORVIK_DEMO_MARKET_HOLDER});
        QVERIFY2(holder.waitForLine("ready", 30s), holder.output().c_str());
        const QStringList lines = QString::fromStdString(holder.output()).split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 3);
        const int port = portOf(lines[0]);
        QVERIFY(port > 0);
        const pid_t server = static_cast<pid_t>(lines[1].section(QLatin1Char(' '), 1).toLongLong());
        QVERIFY(server > 0);
        // Should the server outlive the check, the test does not leave it behind.
        auto reap = qScopeGuard([&] {
            if (listening(port)) ::kill(server, SIGKILL);
        });
        QVERIFY(listening(port));

        QVERIFY(holder.sendSignal(SIGKILL));
        const std::optional<int> status = holder.waitForExit(10s);
        QVERIFY(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(!listening(port), 1000);
    }

    // One program, one server: a second start answers with the running one.
    void aSecondStartKeepsTheRunningServer() {
        int port = 0;
        {
            DemoMarket market;
            QString error;
            const std::optional<QString> first = market.start(&error);
            QVERIFY2(first, qPrintable(error));
            const qint64 server = market.processId();
            const std::optional<QString> second = market.start(&error);
            QVERIFY2(second, qPrintable(error));
            QCOMPARE(*second, *first);
            QCOMPARE(market.processId(), server);
            port = portOf(*first);
            QVERIFY(listening(port));
        }
        // Stopped with its owner, as at a normal end of the program.
        QVERIFY(!listening(port));
    }
};

ZORVIK_QTEST_GUILESS_MAIN(DemoMarketTest)
#include "demo_market_test.moc"
