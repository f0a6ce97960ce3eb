#include "scan/scan_window.h"

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>

#include "app/main_window.h"
#include "market/curl_fetcher.h"
#include "scan/qt_scan_model.h"
#include "support/fake_market_process.h"
#include "support/market_times.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"
#include "watchlist/watchlist.h"

using namespace zorvik;
using zorvik::qtest::kFridayClose;
using zorvik::qtest::kFridayMorning;

namespace {

// The watchlist, oldest first; sh688999 has too few bars to be evaluated.
const std::vector<WatchRecord> kRecords = {
    {"399001", "深证成指", "sz399001"},
    {"000001", "上证指数", "sh000001"},
    {"688999", "年轻股份", "sh688999"},
    {"600519", "贵州茅台", "sh600519"},
};

}  // namespace

// The scan window over the watchlist, on the real main window and bar store.
class ScanWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    // Held by pointer so init() can give each test an empty directory; openWindow() writes my.txt
    // into it before the window reads it.
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;
    // Atomic because the window's clock lambda reads it while the tests move it forward with += 60
    // to drive the automatic refresh.
    std::atomic<UnixSeconds> m_now = kFridayClose;

    void openWindow() {
        // The watchlist file must exist before the window is built so the window loads these four
        // records; the check passes only when SAVE returns a value that tests false.
        QVERIFY(!Watchlist(kRecords).SAVE(m_dataDir->filePath(QStringLiteral("my.txt")).toStdString()));
        MainWindowDeps deps =
            standInDeps(m_market->baseUrl(), m_dataDir->path().toStdString(), m_network, m_prompter);
        // Captures this, so every clock call sees the latest m_now rather than a copy taken here.
        deps.clock = [this] { return m_now.load(); };
        // A 10 ms tick lets a refresh follow soon after a test advances m_now.
        deps.autoRefreshTickMs = 10;
        // The stand-in needs no politeness: the scans here wait on nothing but their bars.
        deps.scanDownloadsPerSecond = 1000;
        m_window = shownWindow(std::move(deps), {1400, 900});
        // No test acts until the first view is drawn and no view is still running.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }

    FrmScan* openScan() {
        // Triggering the bar item either creates the scan window or shows it again; findChild then
        // returns it, which lets a later test compare the returned pointer with the first one.
        m_window->findChild<QAction*>(QStringLiteral("munScan"))->trigger();
        return m_window->findChild<FrmScan*>();
    }

    // Opens the scan window and waits until its first scan has ended.
    FrmScan* scanned() {
        FrmScan* scan = openScan();
        // Returns nullptr when no scan window exists or no scan ends within 60 s, so every caller
        // must QVERIFY the result.
        if (!scan || !QTest::qWaitFor([scan] { return scan->scansFinished() >= 1; }, 60000)) return nullptr;
        return scan;
    }

    // Searches the rows in their current display order, so a row number found before a sort or
    // rescan can be stale; returns -1 when the symbol is absent.
    static int rowOf(FrmScan* scan, const std::string& symbol) {
        for (int row = 0; row < scan->table()->model()->rowCount(); ++row)
            if (scan->resultAtRow(row).target.symbol == symbol) return row;
        return -1;
    }

    // Display texts of one column, top row first, in the table's current order.
    static QStringList column(FrmScan* scan, int column) {
        QStringList texts;
        const QAbstractItemModel* model = scan->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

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

    void theLastBarItemOpensTheWindowWithTheRankedWatchlist() {
        openWindow();
        const QList<QAction*> bar = m_window->menuBar()->actions();
        QCOMPARE(bar.last()->objectName(), QStringLiteral("munScan"));
        QCOMPARE(bar.last()->text(), QStringLiteral("自选扫描"));
        // A bare action on the menu bar, not a submenu.
        QVERIFY(!bar.last()->menu());

        FrmScan* scan = scanned();
        QVERIFY(scan);
        QVERIFY(scan->isVisible() && scan->isWindow());
        QCOMPARE(scan->windowTitle(), QStringLiteral("自选扫描"));
        // All four records have a row, including the one that cannot be evaluated.
        QCOMPARE(scan->table()->model()->rowCount(), int(kRecords.size()));

        // Evaluated rows by most bulls, then fewest bears; the error row last.
        for (int row = 0; row + 1 < int(kRecords.size()) - 1; ++row) {
            // The bound row + 1 < 3 compares rows 0-1 and 1-2 only, leaving the error row at index
            // 3 out.
            const auto& a = scan->resultAtRow(row).evaluation->list;
            const auto& b = scan->resultAtRow(row + 1).evaluation->list;
            QVERIFY(a.bullCount > b.bullCount || (a.bullCount == b.bullCount && a.bearCount <= b.bearCount));
        }
        const ScanResult& last = scan->resultAtRow(int(kRecords.size()) - 1);
        QCOMPARE(last.target.symbol, std::string("sh688999"));
        // The error row carries no evaluation, only its reason.
        QVERIFY(!last.evaluation);
        const QModelIndex reason =
            scan->table()->model()->index(int(kRecords.size()) - 1, ScanTableModel::Votes);
        // In the window's words with the reason, whole in the tooltip.
        QCOMPARE(reason.data().toString(), QStringLiteral("30分钟 数据不足 147 根"));
        QCOMPARE(reason.data(Qt::ToolTipRole).toString(), QStringLiteral("30分钟 数据不足 147 根"));

        // The votes and the price of the security on screen are those of the evaluation window.
        const int shanghai = rowOf(scan, "sh000001");
        const EvaluationTable& shown = *m_window->session().results.evaluation;
        // The expected votes are recomputed from the main window's own evaluation table for the
        // security it shows, which is sh000001 after start-up.
        const EvaluationList expected = evaluationList(shown, AXPX(shown), m_window->session().security);
        const QModelIndex votes = scan->table()->model()->index(shanghai, ScanTableModel::Votes);
        // The votes role packs bulls into x and bears into y.
        QCOMPARE(votes.data(ScanTableModel::kVotesRole).toPoint(),
                 QPoint(expected.bullCount, expected.bearCount));
        QCOMPARE(column(scan, ScanTableModel::Name).at(shanghai), QStringLiteral("上证指数"));
        QCOMPARE(column(scan, ScanTableModel::Code).at(shanghai), QStringLiteral("000001"));
        // The stand-in's newest day close, 3300.000, as the chart prints it.
        QCOMPARE(column(scan, ScanTableModel::Price).at(shanghai), QStringLiteral("3300"));
        // The sort role holds the raw price as a number rather than the printed text, compared
        // with the evaluation table's entry.
        QCOMPARE(scan->table()
                     ->model()
                     ->index(shanghai, ScanTableModel::Price)
                     .data(ScanTableModel::kSortRole)
                     .toDouble(),
                 shown[9].value.value());
        const QString arrow = column(scan, ScanTableModel::TrendDay).at(shanghai);
        // A missing direction counts as 0 and shows "→".
        QCOMPARE(arrow, shown[6].direction.value_or(0) > 0   ? QStringLiteral("↑")
                        : shown[6].direction.value_or(0) < 0 ? QStringLiteral("↓")
                                                             : QStringLiteral("→"));
    }

    // The stand-in's newest day closes: sz399001 10500.000, sh000001 3300.000,
    // sh600519 77.652; the ones before: 10483.789, 3251.480, 77.507. Prices read
    // as the chart prints them; sh688999's error row has neither.
    void aColumnHeaderSortsTheRows_data() {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("texts");  // of the sorted column
        const QStringList byCode{"000001", "399001", "600519", "688999"};
        // Sorting by code makes the sorted column and the code column the same list.
        QTest::newRow("code up") << int(ScanTableModel::Code) << Qt::AscendingOrder << byCode << byCode;
        const QStringList byCodeDown{"688999", "600519", "399001", "000001"};
        QTest::newRow("code down") << int(ScanTableModel::Code) << Qt::DescendingOrder << byCodeDown
                                   << byCodeDown;
        // Names by their UTF-16 code units: 上 U+4E0A, 年 U+5E74, 深 U+6DF1, 贵 U+8D35.
        QTest::newRow("name up") << int(ScanTableModel::Name) << Qt::AscendingOrder
                                 << QStringList{"000001", "688999", "399001", "600519"}
                                 << QStringList{"上证指数", "年轻股份", "深证成指", "贵州茅台"};
        // The error row has an empty price and sorts below every number: last when descending,
        // first when ascending.
        QTest::newRow("price down") << int(ScanTableModel::Price) << Qt::DescendingOrder
                                    << QStringList{"399001", "000001", "600519", "688999"}
                                    << QStringList{"10500", "3300", "77.652", ""};
        QTest::newRow("price up") << int(ScanTableModel::Price) << Qt::AscendingOrder
                                  << QStringList{"688999", "600519", "000001", "399001"}
                                  << QStringList{"", "77.652", "3300", "10500"};
        // 10500 / 10483.789, 77.652 / 77.507 and 3300 / 3251.48, less one.
        QTest::newRow("change up") << int(ScanTableModel::Change) << Qt::AscendingOrder
                                   << QStringList{"688999", "399001", "600519", "000001"}
                                   << QStringList{"", "0.15%", "0.19%", "1.49%"};
    }
    void aColumnHeaderSortsTheRows() {
        QFETCH(int, sortColumn);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, texts);
        openWindow();
        FrmScan* scan = scanned();
        QVERIFY(scan);
        QHeaderView* header = scan->table()->horizontalHeader();
        // A click on the header sorts up; a second click sorts down.
        const QPoint at(header->sectionViewportPosition(sortColumn) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        // A second click on the same section turns the ascending sort into a descending one.
        if (order == Qt::DescendingOrder) QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(header->sortIndicatorSection(), sortColumn);
        QCOMPARE(header->sortIndicatorOrder(), order);
        // The code column reveals where each row went after the sort.
        QCOMPARE(column(scan, ScanTableModel::Code), codes);
        QCOMPARE(column(scan, sortColumn), texts);
    }

    void enterOrADoubleClickShowsTheSecurityAndKeepsTheWatchlist_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("enter") << false;
        QTest::newRow("double click") << true;
    }
    void enterOrADoubleClickShowsTheSecurityAndKeepsTheWatchlist() {
        QFETCH(bool, doubleClick);
        openWindow();
        FrmScan* scan = scanned();
        QVERIFY(scan);
        QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));
        const int row = rowOf(scan, "sz399001");
        QVERIFY(row >= 0);
        const int before = m_window->viewsDrawn();
        QTableView* table = scan->table();
        const QModelIndex cell = table->model()->index(row, ScanTableModel::Name);
        if (doubleClick) {
            const QPoint at = table->visualRect(cell).center();
            // A single click comes first, as it does when a user double-clicks.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        } else {
            table->setFocus();
            // Return acts on the current index, so the row is made current first.
            table->setCurrentIndex(cell);
            QTest::keyClick(table, Qt::Key_Return);
        }
        // The security switches at once; the drawing of its view is awaited on the next line.
        QCOMPARE(m_window->session().security.symbol, std::string("sz399001"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
        QCOMPARE(m_window->session().security.name, std::string("深证成指"));
        // Opening a security from the scan leaves the watchlist's records and their order
        // unchanged.
        QCOMPARE(m_window->watchlist().records(), kRecords);
        QVERIFY(scan->isVisible());
    }

    void theMainWindowTakesMenuActionsWhileAScanWaitsForTheServer() {
        openWindow();
        // One held download is enough to keep the scan running while the menu is used.
        QVERIFY(m_market->addFault("delay5", "sh600519", 1));
        FrmScan* scan = openScan();
        QVERIFY(scan);
        // The delayed download has reached the server: the scan is held up on it.
        QTRY_VERIFY_WITH_TIMEOUT(m_market->faultsTaken().value_or(0) >= 1, 30000);
        QVERIFY(scan->scanning());
        // A menu action taken while the scan is held changes the security at once, so the main
        // window is not blocked by the scan.
        m_window->findChild<QAction*>(QStringLiteral("munINX1"))->trigger();
        QCOMPARE(m_window->session().security.symbol, std::string("sz399001"));
        QVERIFY(scan->scanning());
        // Exactly one scan finishes once the held download ends.
        QTRY_VERIFY_WITH_TIMEOUT(scan->scansFinished() == 1, 60000);
        QCOMPARE(scan->table()->model()->rowCount(), int(kRecords.size()));
    }

    void theAutomaticRefreshScansAgainWhileTheWindowIsOpenAndNotWhenClosed() {
        // Unlike the other tests, the clock starts at kFridayMorning, and each refresh below is
        // awaited after moving it 60 seconds.
        m_now = kFridayMorning;
        openWindow();
        FrmScan* scan = scanned();
        QVERIFY(scan);
        const int scans = scan->scansFinished();
        // Looks the row up on each call because a rescan can reorder the rows.
        auto price = [scan] {
            return scan->table()
                ->model()
                ->index(rowOf(scan, "sh600519"), ScanTableModel::Price)
                .data(ScanTableModel::kSortRole)
                .toDouble();
        };
        const double before = price();
        // One more day bar for sh600519 gives the next scan a different newest close.
        QVERIFY(m_market->appendBars("sh600519", "day", 1));
        m_now += 60;
        QTRY_VERIFY_WITH_TIMEOUT(scan->scansFinished() > scans && !scan->scanning(), 60000);
        QVERIFY(price() != before);

        // Closed, it is left alone by the next refresh.
        scan->close();
        QVERIFY(!scan->isVisible());
        const int closedAt = scan->scansFinished();
        const int downloads = m_window->downloadsStarted();
        m_now += 60;
        // The main window's downloads growing shows that a refresh ran; the closed scan window
        // must take no part in it.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() > downloads, 30000);
        QCOMPARE(scan->scanning(), false);
        QCOMPARE(scan->scansFinished(), closedAt);

        // Opened again: the same window, keeping its rows, scans again.
        QCOMPARE(openScan(), scan);
        QVERIFY(scan->isVisible());
        QCOMPARE(scan->table()->model()->rowCount(), int(kRecords.size()));
        QTRY_VERIFY_WITH_TIMEOUT(scan->scansFinished() > closedAt && !scan->scanning(), 60000);
    }
};

ZORVIK_QTEST_MAIN(ScanWindowTest)
#include "scan_window_test.moc"
