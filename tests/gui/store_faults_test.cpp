#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "barstore/bar_store.h"
#include "barstore/store_schema.h"
#include "market/curl_fetcher.h"
#include "storage/atomic_file.h"
#include "support/child_process.h"
#include "support/fake_market_process.h"
#include "support/market_times.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;
using zorvik::qtest::kFridayClose;
using zorvik::qtest::kFridayMorning;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The two-copies case re-runs this executable as the second copy; these
// variables tell it the shared data folder and the stand-in server.
constexpr char kSecondCopyFolderVariable[] = "ZORVIK_TEST_SECOND_COPY_FOLDER";
constexpr char kMarketUrlVariable[] = "ZORVIK_TEST_MARKET_URL";

const QString kWriteFailed = QStringLiteral("无法写入本地数据");
const QString kDiskFull = QStringLiteral("磁盘已满");
const QString kDamagedNote = QStringLiteral("本地数据已损坏，已移到 bars.db.damaged-");
const QString kNewerNote = QStringLiteral("本地数据属于较新的版本，本次不保存数据");

const BarPeriod kViewPeriods[] = {BarPeriod::Day, BarPeriod::Minutes60, BarPeriod::Minutes30};

std::string bytesOf(const fs::path& path) {
    return readWholeFile(path).value_or("<missing>");
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The damaged store files moved aside, without the log and index moved with them.
QStringList damagedFiles(const fs::path& folder) {
    QStringList names = QDir(QString::fromStdString(folder.string()))
                            .entryList({QStringLiteral("bars.db.damaged-*")}, QDir::Files);
    names.removeIf([](const QString& name) {
        return name.endsWith(QStringLiteral("-wal")) || name.endsWith(QStringLiteral("-shm"));
    });
    return names;
}

}  // namespace

// The real main window when the bar store is damaged, newer, full or shared
// with another copy of the program: the charts still come from the network
// and the status line says what became of the store.
class StoreFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;
    UnixSeconds m_now = kFridayClose;

    fs::path storePath() const { return fs::path(m_dataDir->path().toStdString()) / "bars.db"; }
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }

    void openWindow(const std::string& baseUrl, const fs::path& dataDir, BarStoreOptions options = {}) {
        MainWindowDeps deps = standInDeps(baseUrl, dataDir, m_network, m_prompter);
        deps.clock = [this] { return m_now; };
        deps.storeOptions = options;
        m_window = shownWindow(std::move(deps), {1400, 900});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }

    // Runs a view item a minute after the last refresh, so that its panels download.
    void runDownloadingView(const char* item) {
        m_now += 61;
        const int before = m_window->viewsDrawn();
        const int downloads = m_window->downloadsStarted();
        action(item)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
        QCOMPARE(m_window->downloadsStarted(), downloads + 3);
    }

    // Every panel holds a drawn chart: no notice, a main trend computed.
    void verifyChartsDrawn() {
        for (int p = 0; p < 3; ++p) {
            QVERIFY2(m_window->panel(p)->notice().isEmpty(), qPrintable(m_window->panel(p)->notice()));
            QVERIFY(m_window->session().results.panelTrend->at(p).mainTrend.has_value());
        }
    }

    // A store filled by one run of the window against the stand-in server.
    void fillStore(const std::string& baseUrl) {
        openWindow(baseUrl, m_dataDir->path().toStdString());
        QVERIFY(m_window->hasStore());
        m_window.reset();
        QVERIFY(fs::file_size(storePath()) > 8 * 4096);
    }

private slots:
    void init() {
        m_dataDir = std::make_unique<QTemporaryDir>();
        m_now = kFridayClose;
    }
    void cleanup() { m_window.reset(); }

    void aDamagedStoreIsMovedAsideAndReplaced_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("truncated") << QStringLiteral("truncated");
        QTest::newRow("not a database") << QStringLiteral("text");
    }

    void aDamagedStoreIsMovedAsideAndReplaced() {
        QFETCH(QString, damage);
        FakeMarketProcess market;
        if (damage == QStringLiteral("random")) {
            std::mt19937 engine(20251212);
            std::string bytes;
            for (int i = 0; i < 16384; ++i) bytes.push_back(static_cast<char>(engine() & 0xff));
            writeBytes(storePath(), bytes);
        } else if (damage == QStringLiteral("truncated")) {
            fillStore(market.baseUrl());
            fs::resize_file(storePath(), fs::file_size(storePath()) / 2);
        } else {
            writeBytes(storePath(), "000001,\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD,sh000001|\r\n");
        }
        const std::string damaged = bytesOf(storePath());
        const fs::path folder = m_dataDir->path().toStdString();

        openWindow(market.baseUrl(), folder);
        QVERIFY(m_window->hasStore());
        QCOMPARE(m_window->downloadsStarted(), 3);
        verifyChartsDrawn();
        QVERIFY2(m_window->statusText().contains(kDamagedNote), qPrintable(m_window->statusText()));
        const QStringList moved = damagedFiles(folder);
        QCOMPARE(moved.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^bars\.db\.damaged-\d{8}-\d{6}$)"))
                     .match(moved[0])
                     .hasMatch(),
                 qPrintable(moved[0]));
        QVERIFY(m_window->statusText().contains(moved[0]));
        QCOMPARE(bytesOf(folder / moved[0].toStdString()), damaged);

        // Said once: the next view no longer mentions it.
        runDownloadingView("munSX1");
        verifyChartsDrawn();
        QVERIFY2(!m_window->statusText().contains(QStringLiteral("损坏")),
                 qPrintable(m_window->statusText()));
        QVERIFY(!m_window->statusText().contains(kWriteFailed));

        // The new store took the bars of the replies.
        StoreOpening reopened = BarStore::open(storePath());
        QCOMPARE(int(reopened.outcome), int(StoreOpenOutcome::Opened));
        for (BarPeriod period : kViewPeriods)
            QVERIFY(reopened.store->lastRefreshed("sh000001", period).has_value());
        QCOMPARE(reopened.store->integrityCheck(), std::string("ok"));
    }

    // The last page of the file holds bars of a series the first view does
    // not show: opening and the first view never read it. Only after an
    // unclean exit (a marker of a process that has ended) does the window
    // check the whole file, in the background, and replace it.
    void damageTheFirstViewDoesNotReadIsFoundAfterAnUncleanExit_data() {
        QTest::addColumn<bool>("uncleanExit");
        QTest::newRow("after an unclean exit") << true;
        QTest::newRow("after a clean close") << false;
    }

    void damageTheFirstViewDoesNotReadIsFoundAfterAnUncleanExit() {
        QFETCH(bool, uncleanExit);
        FakeMarketProcess market;
        fillStore(market.baseUrl());
        {
            auto opening = BarStore::open(storePath());
            QVERIFY(opening.store);
            BarTable other;
            for (int day = 1; day <= 28; ++day) {
                for (int month = 1; month <= 12; ++month) {
                    const double open = 10.0 + day + month;
                    other.rows.push_back(
                        Bar{DateTime{2024, month, day}, open, open + 1, open - 1, open, 100.0});
                }
            }
            std::sort(other.rows.begin(), other.rows.end(),
                      [](const Bar& a, const Bar& b) { return *a.date < *b.date; });
            QCOMPARE(int(opening.store->merge("sz399006", BarPeriod::Day, other, std::chrono::sys_seconds{})
                             .outcome),
                     int(MergeOutcome::Stored));
        }
        std::string bytes = bytesOf(storePath());
        std::fill(bytes.end() - 4096, bytes.end(), '\x5a');
        writeBytes(storePath(), bytes);
        if (uncleanExit) {
            const pid_t ended = ::fork();
            if (ended == 0) ::_exit(0);
            ::waitpid(ended, nullptr, 0);
            std::ofstream(storePath().string() + ".in-use-" + std::to_string(ended));
        }
        const fs::path folder = m_dataDir->path().toStdString();

        openWindow(market.baseUrl(), folder);
        verifyChartsDrawn();
        if (uncleanExit) {
            QTRY_VERIFY_WITH_TIMEOUT(m_window->statusText().contains(kDamagedNote), 30000);
            const QStringList moved = damagedFiles(folder);
            QCOMPARE(moved.size(), 1);
            QCOMPARE(bytesOf(folder / moved[0].toStdString()), bytes);
            QVERIFY(m_window->hasStore());
        } else {
            // The view ends with its downloads; nothing checked the file meanwhile.
            QVERIFY(damagedFiles(folder).isEmpty());
            QVERIFY2(!m_window->statusText().contains(QStringLiteral("损坏")),
                     qPrintable(m_window->statusText()));
        }
        m_window.reset();
        // A clean close leaves no marker of this process.
        QVERIFY(!fs::exists(storePath().string() + ".in-use-" + std::to_string(::getpid())));
    }

    void aStoreOfANewerVersionIsLeftUntouched() {
        FakeMarketProcess market;
        fillStore(market.baseUrl());
        std::string bytes = bytesOf(storePath());
        bytes[63] = static_cast<char>(kStoreSchemaVersion + 1);  // user_version, big-endian at offset 60
        writeBytes(storePath(), bytes);
        const fs::path folder = m_dataDir->path().toStdString();

        openWindow(market.baseUrl(), folder);
        QVERIFY(!m_window->hasStore());
        QCOMPARE(m_window->downloadsStarted(), 3);
        verifyChartsDrawn();
        QVERIFY2(m_window->statusText().contains(kNewerNote), qPrintable(m_window->statusText()));
        // Said for as long as the program runs without a store.
        runDownloadingView("munSX1");
        verifyChartsDrawn();
        QVERIFY2(m_window->statusText().contains(kNewerNote), qPrintable(m_window->statusText()));
        m_window.reset();

        QCOMPARE(bytesOf(storePath()), bytes);
        QVERIFY(damagedFiles(folder).isEmpty());
        QVERIFY(!fs::exists(storePath().string() + "-wal"));
    }

    void aFullDiskStillDrawsTheReplies() {
        FakeMarketProcess market;
        // Room for the new store's tables (a page each, and the schema's:
        // ten), not for the bars of a reply.
        BarStoreOptions options;
        options.maxPages = 10;
        openWindow(market.baseUrl(), m_dataDir->path().toStdString(), options);
        QVERIFY(m_window->hasStore());
        verifyChartsDrawn();
        // The disk is named, beside the time of the replies drawn.
        QVERIFY2(m_window->statusText().contains(kDiskFull), qPrintable(m_window->statusText()));
        QVERIFY2(m_window->statusText().contains(QStringLiteral("已更新 ")),
                 qPrintable(m_window->statusText()));

        runDownloadingView("munINX1");
        QCOMPARE(m_window->session().security.symbol, std::string("sz399001"));
        verifyChartsDrawn();
        QVERIFY2(m_window->statusText().contains(kDiskFull), qPrintable(m_window->statusText()));
        QVERIFY(!m_window->statusText().contains(kWriteFailed));
        QVERIFY(m_prompter.messages.isEmpty());
    }

    // Two copies of the program on one data folder: this one shows 上证指数,
    // the other (this executable re-run) switches to 深证成指 meanwhile. Both
    // write the store at once; every series ends up in it and neither copy
    // reports a failure.
    void twoCopiesShareTheStore() {
        const QByteArray sharedFolder = qgetenv(kSecondCopyFolderVariable);
        if (!sharedFolder.isEmpty()) {
            openWindow(qgetenv(kMarketUrlVariable).toStdString(), sharedFolder.toStdString());
            QVERIFY(m_window->hasStore());
            runDownloadingView("munINX1");
            verifyChartsDrawn();
            QVERIFY2(!m_window->statusText().contains(kWriteFailed), qPrintable(m_window->statusText()));
            return;
        }

        FakeMarketProcess market;
        const fs::path folder = m_dataDir->path().toStdString();
        ChildProcess other(zorvik::qtest::rerunThisTest("twoCopiesShareTheStore"),
                           {{"QT_QPA_PLATFORM", "offscreen"},
                            {kSecondCopyFolderVariable, folder.string()},
                            {kMarketUrlVariable, market.baseUrl()}});
        openWindow(market.baseUrl(), folder);
        QVERIFY(m_window->hasStore());
        verifyChartsDrawn();
        const std::optional<int> status = other.waitForExit(60s);
        const QString log = QString::fromStdString(other.output());
        QVERIFY2(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0, qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("PASS   : StoreFaultsTest::twoCopiesShareTheStore")),
                 qPrintable(log));

        // This copy refreshes once more while the other's bars are in the store.
        runDownloadingView("munSX0");
        verifyChartsDrawn();
        QVERIFY2(!m_window->statusText().contains(kWriteFailed), qPrintable(m_window->statusText()));
        m_window.reset();

        StoreOpening opening = BarStore::open(storePath());
        QCOMPARE(int(opening.outcome), int(StoreOpenOutcome::Opened));
        for (const char* symbol : {"sh000001", "sz399001"}) {
            for (BarPeriod period : kViewPeriods) {
                QVERIFY2(opening.store->lastRefreshed(symbol, period).has_value(), symbol);
                const std::optional<BarTable> bars = opening.store->newest(symbol, period);
                QVERIFY(bars && !bars->rows.empty());
            }
        }
        QCOMPARE(opening.store->integrityCheck(), std::string("ok"));
    }
};

ZORVIK_QTEST_MAIN(StoreFaultsTest)
#include "store_faults_test.moc"
