#include <QAction>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "barstore/bar_store.h"
#include "market/curl_fetcher.h"
#include "scan/scan_window.h"
#include "support/fake_market_process.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"
#include "watchlist/watchlist.h"

using namespace zorvik;

// Closing the window while every download hangs: the stand-in holds each
// request for ten minutes and the fetchers' own time-outs are as long, so
// only the abort at close can end them. Were they not aborted, destroying
// the window would wait for them and the test would run into its time-out.
class ClosingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<CurlFetcher> m_network;
    RecordingPrompter m_prompter;
    // As the program does: the directory download ends when it quits.
    std::atomic<bool> m_quitting{false};
    std::unique_ptr<FrmMain> m_window;

    // The window on the holding stand-in, its first view on screen while the
    // directory host and all three panel downloads are held.
    void openWindow() {
        FetchLimits patient;
        patient.totalTimeout = std::chrono::minutes(10);
        m_network = std::make_unique<CurlFetcher>(patient);
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = m_market->baseUrl();
        settings.directoryUrl = m_market->baseUrl();
        settings.dataDir = m_dataDir->path().toStdString();
        m_window = std::make_unique<FrmMain>(MainWindowDeps{
            settings, m_network.get(), &m_prompter,
            [this, patient](const std::string& url) { return fetchRawOk(url, patient, &m_quitting); }});
        m_window->resize(1200, 800);
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isEnabled(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_market->faultsTaken().value_or(0) >= 4, 30000);
        QVERIFY(m_window->viewRunning());
    }

    void closeWindow() {
        m_window->close();
        m_quitting = true;
        m_window.reset();
    }

    // A cut download stores nothing.
    void verifyNothingStored() {
        const std::filesystem::path folder = m_dataDir->path().toStdString();
        StoreOpening opening = BarStore::open(folder / "bars.db");
        QVERIFY(opening.store);
        const auto listed = opening.store->summary();
        QVERIFY(listed);
        QCOMPARE(listed->size(), std::size_t{0});
    }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>(std::vector<std::string>{"--fault", "delay600:"});
        m_dataDir = std::make_unique<QTemporaryDir>();
        m_quitting = false;
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    void closingEndsHangingDownloadsAndStoresNothing() {
        openWindow();
        closeWindow();
        verifyNothingStored();
    }

    // The scan's threads hold downloads of their own, and read the main
    // window's clock: closing cuts them and waits for them before the window's
    // members go (the sanitizer build reports a read after that).
    void closingWhileTheScanDownloadsEndsTheScanAndStoresNothing() {
        const std::vector<WatchRecord> records = {
            {"600000", "浦发银行", "sh600000"}, {"600519", "贵州茅台", "sh600519"},
            {"000002", "万科A", "sz000002"},    {"601318", "中国平安", "sh601318"},
            {"300750", "宁德时代", "sz300750"},
        };
        QVERIFY(!Watchlist(records).SAVE(m_dataDir->filePath(QStringLiteral("my.txt")).toStdString()));
        openWindow();
        const int before = m_market->faultsTaken().value_or(0);
        m_window->findChild<QAction*>(QStringLiteral("munScan"))->trigger();
        FrmScan* scan = m_window->findChild<FrmScan*>();
        QVERIFY(scan);
        // Each of the scan's four threads holds a download.
        QTRY_VERIFY_WITH_TIMEOUT(m_market->faultsTaken().value_or(0) >= before + 4, 30000);
        QVERIFY(scan->scanning());
        closeWindow();
        verifyNothingStored();
    }
};

ZORVIK_QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
