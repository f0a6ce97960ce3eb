#include <QAction>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "app/app_preferences.h"
#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "barstore/bar_store.h"
#include "chart/bar_slots.h"
#include "lookup/wizard_window.h"
#include "market/curl_fetcher.h"
#include "support/fake_market_process.h"
#include "support/market_times.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;
using zorvik::qtest::kFridayClose;
using zorvik::qtest::kFridayMorning;

namespace {

constexpr UnixSeconds kBeforeMorningClose = 1765510170;  // 2025-12-12 11:29:30 China Standard Time

}  // namespace

// The real main window on the bar store: drawn from the store at once,
// refreshed in the background, automatically during the sessions.
class StoreViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;
    UnixSeconds m_now = kFridayClose;
    int m_clockReads = 0;  // each automatic-refresh tick reads the clock

    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }

    void openWindow(const std::string& baseUrl) {
        MainWindowDeps deps = standInDeps(baseUrl, m_dataDir->path().toStdString(), m_network, m_prompter);
        deps.clock = [this] {
            ++m_clockReads;
            return m_now;
        };
        deps.autoRefreshTickMs = 10;
        m_window = shownWindow(std::move(deps), {1400, 900});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }

    void waitForView(int before) {
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
    }

    double currentPrice() { return m_window->session().results.evaluation->at(9).value.value_or(0); }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>();
        m_dataDir = std::make_unique<QTemporaryDir>();
        m_now = kFridayClose;
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    void aSecondStartWithoutNetworkShowsTheLastSecurityFromTheStore() {
        openWindow(m_market->baseUrl());
        QVERIFY(m_window->hasStore());
        const int before = m_window->viewsDrawn();
        action("munINX1")->trigger();
        waitForView(before);
        const double price = currentPrice();
        QVERIFY(price > 0);
        m_window.reset();
        const std::string deadUrl = m_market->baseUrl();
        m_market.reset();  // the server is gone: every download fails to connect

        m_now += 3600;
        openWindow(deadUrl);
        QCOMPARE(m_window->session().security.symbol, std::string("sz399001"));
        QCOMPARE(currentPrice(), price);
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(m_window->session().results.panelTrend->at(p).mainTrend.has_value(), true);
            QVERIFY(m_window->panel(p)->notice().isEmpty());
        }
        const QString status = m_window->statusText();
        QVERIFY2(
            status.startsWith(QStringLiteral("离线：显示 ")) && status.contains(QStringLiteral("无法连接")),
            qPrintable(status));
        QVERIFY(m_prompter.messages.isEmpty());
    }

    void aLateReplyIsStoredButNotDrawnOverTheNextSecurity() {
        openWindow(m_market->baseUrl());
        const double shanghai = currentPrice();
        QVERIFY(m_market->addFault("delay1", "sz399001"));
        action("munINX1")->trigger();
        // Nothing stored: the panels say their bars are on the way, input is taken.
        QVERIFY(m_window->viewRunning());
        QCOMPARE(m_window->panel(0)->notice(), QStringLiteral("正在下载…"));
        QCOMPARE(m_window->statusText(), QStringLiteral("正在更新…"));
        QVERIFY(m_window->isEnabled());

        const int before = m_window->viewsDrawn();
        action("munINX0")->trigger();  // stored and fresh: drawn at once
        waitForView(before);
        QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));

        StoreOpening store = BarStore::open(m_dataDir->filePath(QStringLiteral("bars.db")).toStdString());
        QVERIFY(store.store);
        QTRY_VERIFY_WITH_TIMEOUT(store.store->lastRefreshed("sz399001", BarPeriod::Day).has_value(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(store.store->lastRefreshed("sz399001", BarPeriod::Minutes60).has_value(),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(store.store->lastRefreshed("sz399001", BarPeriod::Minutes30).has_value(),
                                 30000);
        QCoreApplication::processEvents();
        QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));
        QCOMPARE(currentPrice(), shanghai);
        for (int p = 0; p < 3; ++p) QVERIFY(m_window->panel(p)->notice().isEmpty());
    }

    void panelsRefreshEveryMinuteInASessionAndOnceAfterItsCloseGrace() {
        m_now = kFridayMorning;
        openWindow(m_market->baseUrl());
        const int downloads = m_window->downloadsStarted();
        QCOMPARE(downloads, 3);
        const double price = currentPrice();
        QVERIFY(m_market->appendBars("sh000001", "day", 1));

        // A minute later: the three panels download again and the new day bar is drawn.
        m_now += 60;
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() == downloads + 3 && !m_window->viewRunning(),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(currentPrice() != price, 30000);

        // Once more a few minutes after the morning session closes, when the
        // closing prices are out; not in the close's first minutes.
        m_now = kBeforeMorningClose;
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() == downloads + 6 && !m_window->viewRunning(),
                                 30000);
        for (const UnixSeconds sinceClose : {UnixSeconds{0}, UnixSeconds{60}, kCloseGraceSeconds - 1}) {
            m_now = kBeforeMorningClose + 30 + sinceClose;
            const int reads = m_clockReads;
            QTRY_VERIFY_WITH_TIMEOUT(m_clockReads >= reads + 3, 30000);
            QCOMPARE(m_window->downloadsStarted(), downloads + 6);
        }
        m_now = kBeforeMorningClose + 30 + kCloseGraceSeconds;
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() == downloads + 9 && !m_window->viewRunning(),
                                 30000);
        // And not again until the afternoon session.
        m_now += 3600;
        const int reads = m_clockReads;
        QTRY_VERIFY_WITH_TIMEOUT(m_clockReads >= reads + 3, 30000);
        QCOMPARE(m_window->downloadsStarted(), downloads + 9);
    }

    // A bar chosen with the keys stays chosen, by its date, when a refresh
    // brings a newer bar and the panel's bars move one place to the left.
    void theKeyChosenBarKeepsItsDateWhenARefreshAddsABar() {
        m_now = kFridayMorning;
        openWindow(m_market->baseUrl());
        ChartPanelWidget* panel = m_window->panel(0);  // GPSJ's thirty-minute bars
        panel->setFocus();
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Left, Qt::Key_Left}) QTest::keyClick(panel, key);
        // The stand-in's thirty-minute bar of 2026-12-11 14:00 and the close
        // before it (13:30, 3267.864): change 11.405, 0.35 %; range 19.587, 0.60 %;
        // 12202297 shares are 122023 lots.
        const QStringList chosen{"2026-12-11 周五 14:00", "开 3268.637", "高 3282.697", "低 3263.11",
                                 "收 3279.269",           "涨跌 11.405", "涨幅 0.35%",  "振幅 0.60%",
                                 "成交量 12.20万手"};
        auto infoLines = [this] {
            QStringList lines;
            for (const InfoLine& line : m_window->session().results.overlays[0].info.lines) {
                if (lines.size() == 9) break;  // the trend lines follow
                lines << QString::fromStdString(line.label.empty() ? line.text
                                                                   : line.label + " " + line.text);
            }
            return lines;
        };
        QCOMPARE(infoLines(), chosen);

        const int downloads = m_window->downloadsStarted();
        QVERIFY(m_market->appendBars("sh000001", "30m", 1));
        m_now += 60;
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() == downloads + 3 && !m_window->viewRunning(),
                                 30000);
        const ShownBars& shown = *m_window->session().shown[0];
        QCOMPARE(shown.table.rows.back().date->day, 14);  // Monday's first bar came in
        QVERIFY(m_window->session().results.overlays[0].info.visible);
        QCOMPARE(infoLines(), chosen);
        // The hair stands on the chosen bar, now one place further from the newest.
        const HairLine& hair = m_window->session().results.overlays[0].vertical;
        QVERIFY(hair.visible);
        QCOMPARE(barUnderX(hair.from.x, shown.barStep, int(shown.table.rows.size())),
                 int(shown.table.rows.size()) - 4);
    }

    void turningAutoRefreshOffStopsTheRefreshesInASession() {
        m_now = kFridayMorning;
        openWindow(m_market->baseUrl());
        const int downloads = m_window->downloadsStarted();
        action("munZDSX")->trigger();
        QVERIFY(!action("munZDSX")->isChecked());

        // Minutes pass in the session; ticks come and go without a download.
        for (int minute = 0; minute < 3; ++minute) {
            m_now += 60;
            const int reads = m_clockReads;
            QTRY_VERIFY_WITH_TIMEOUT(m_clockReads >= reads + 3, 30000);
            QCOMPARE(m_window->downloadsStarted(), downloads);
        }

        // Turned on again: the refresh due is made at the next tick.
        action("munZDSX")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() == downloads + 3 && !m_window->viewRunning(),
                                 30000);
    }

    // Each checkable item of the 设置 menu, toggled once, is kept for the next start.
    void theSettingsChoicesAreKeptInTheDataFolder_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("checkedAtFirst");
        QTest::addColumn<bool>("autoRefreshKept");
        QTest::addColumn<bool>("timeLinkedKept");
        QTest::newRow("自动刷新") << "munZDSX" << true << false << false;
        QTest::newRow("时间联动") << "munSJLD" << false << true << true;
    }

    void theSettingsChoicesAreKeptInTheDataFolder() {
        QFETCH(QString, item);
        QFETCH(bool, checkedAtFirst);
        QFETCH(bool, autoRefreshKept);
        QFETCH(bool, timeLinkedKept);
        openWindow(m_market->baseUrl());
        QAction* choice = action(item.toLatin1().constData());
        QVERIFY(choice->isCheckable());
        QCOMPARE(choice->isChecked(), checkedAtFirst);
        choice->trigger();
        QCOMPARE(choice->isChecked(), !checkedAtFirst);
        const AppPreferences saved = readPreferences(preferencesPath(m_dataDir->path().toStdString()));
        QCOMPARE(saved.autoRefresh, autoRefreshKept);
        QCOMPARE(saved.timeLinked, timeLinkedKept);
        QCOMPARE(saved.lastSecurity.symbol, std::string("sh000001"));
        m_window.reset();
        openWindow(m_market->baseUrl());
        QCOMPARE(action(item.toLatin1().constData())->isChecked(), !checkedAtFirst);
    }

    // A symbol from the saved preferences or from the lookup (whose entries
    // come from a directory that may be downloaded) is checked before it
    // reaches a URL: the window keeps its security and says why.
    void aSymbolThatIsNotAMarketSymbolIsRefused() {
        {
            std::ofstream(preferencesPath(m_dataDir->path().toStdString()))
                << "symbol=sh600000&scale=5\ncode=600000\nname=x\n";
        }
        openWindow(m_market->baseUrl());
        QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));

        QTest::sendKeyEvent(QTest::Click, m_window->panel(0), Qt::Key_6, QStringLiteral("6"), Qt::NoModifier);
        FrmJp* wizard = m_window->wizard();
        QVERIFY(wizard);
        const int before = m_window->viewsDrawn();
        for (const char* symbol : {"sh600000&scale=5", "sh60000", "sh 600000", "bj600000", "sh600000#"}) {
            emit wizard->picked(CurrentSecurity{"600000", symbol, "x"});
            QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));
            QCOMPARE(m_window->statusBar()->currentMessage(),
                     QStringLiteral("代码无效：") + QString::fromLatin1(symbol));
        }
        QCOMPARE(m_window->viewsDrawn(), before);
        QVERIFY(!m_window->viewRunning());
        emit wizard->picked(CurrentSecurity{"600519", "sh600519", "贵州茅台"});
        QCOMPARE(m_window->session().security.symbol, std::string("sh600519"));
    }
};

ZORVIK_QTEST_MAIN(StoreViewsTest)
#include "store_views_test.moc"
