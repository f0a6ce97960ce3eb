#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "barstore/bar_store.h"
#include "market/curl_fetcher.h"
#include "support/fake_market_process.h"
#include "support/qt_recording_prompter.h"

using namespace zorvik;

// Closing the window while every download hangs: the stand-in holds each
// request for ten minutes and the fetchers' own time-outs are as long, so
// only the abort at close can end them. Were they not aborted, destroying
// the window would wait for them and the test would run into its time-out.
class ClosingTest : public QObject {
    Q_OBJECT

private slots:
    void closingEndsHangingDownloadsAndStoresNothing() {
        FakeMarketProcess market({"--fault", "delay600:"});
        QTemporaryDir dataDir;
        FetchLimits patient;
        patient.totalTimeout = std::chrono::minutes(10);
        CurlFetcher network(patient);
        // As the program does: the directory download ends when it quits.
        std::atomic<bool> quitting{false};
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = market.baseUrl();
        settings.directoryUrl = market.baseUrl();
        settings.dataDir = dataDir.path().toStdString();
        RecordingPrompter prompter;
        auto window = std::make_unique<FrmMain>(MainWindowDeps{
            settings, &network, &prompter,
            [&quitting, patient](const std::string& url) { return fetchRawOk(url, patient, &quitting); }});
        window->resize(1200, 800);
        window->show();

        // The first view is on screen while the directory host and all three
        // panel downloads are held by the stand-in.
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(market.faultsTaken().value_or(0) >= 4, 30000);
        QVERIFY(window->viewRunning());

        window->close();
        quitting = true;
        window.reset();

        // A cut download stores nothing.
        const std::filesystem::path folder = dataDir.path().toStdString();
        StoreOpening opening = BarStore::open(folder / "bars.db");
        QVERIFY(opening.store);
        const auto listed = opening.store->summary();
        QVERIFY(listed);
        QCOMPARE(listed->size(), std::size_t{0});
    }
};

QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
