#include <QAction>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <memory>

#include "app/main_window.h"
#include "market/curl_fetcher.h"
#include "support/fake_market_process.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;

// Views chosen one after another against a stand-in that holds every request
// for ten minutes, with fetchers as patient: the downloads of the views left
// never end by themselves. Each new view's downloads must still reach the
// stand-in at once, not wait for threads those downloads hold.
class QuickViewsTest : public QObject {
    Q_OBJECT

private slots:
    void everyQuickViewsDownloadsReachAHoldingStandIn() {
        FakeMarketProcess market({"--fault", "delay600:"});
        QTemporaryDir dataDir;
        FetchLimits patient;
        patient.totalTimeout = std::chrono::minutes(10);
        CurlFetcher network(patient);
        RecordingPrompter prompter;
        MainWindowDeps deps = standInDeps(market.baseUrl(), dataDir.path().toStdString(), network, prompter);
        // The bar downloads alone are counted at the stand-in: the quotes go to a closed port.
        deps.settings.quoteUrl = "http://127.0.0.1:9";
        std::unique_ptr<FrmMain> window = shownWindow(std::move(deps), {1200, 800});
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 30000);
        // The start-up view's downloads start once its first paint is on screen.
        QTRY_COMPARE_WITH_TIMEOUT(window->downloadsStarted(), 3, 30000);
        // The start-up view, then the four other indexes: five views of
        // three series each, fifteen downloads held, more than the twelve
        // threads of the download pool.
        const char* const views[] = {nullptr, "munINX1", "munINX2", "munINX3", "munINX4"};
        int started = 0;
        for (const char* item : views) {
            if (item) window->findChild<QAction*>(QString::fromLatin1(item))->trigger();
            QCOMPARE(window->downloadsStarted(), started + 3);
            started = window->downloadsStarted();
            QTRY_COMPARE_WITH_TIMEOUT(market.faultsTaken().value_or(0), started, 30000);
            QVERIFY(window->viewRunning());
        }
    }
};

ZORVIK_QTEST_MAIN(QuickViewsTest)
#include "quick_views_test.moc"
