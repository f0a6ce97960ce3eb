#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "app/watchlist_widget.h"
#include "barstore/bar_store.h"
#include "scan/qt_scan_model.h"
#include "scan/scan_window.h"
#include "storage/text_codec.h"
#include "support/fixture_market.h"
#include "support/market_times.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;
using zorvik::qtest::kFridayClose;
using zorvik::qtest::kFridayMorning;

namespace {

// my.txt as a user may have edited it by hand: beside two good records, three
// whose symbol is not "sh"/"sz" and six digits (a query smuggled in, a digit
// short, a trailing blank). Oldest first; the list shows the newest on top.
const std::string kSymbolsWatchlistLine =
    "000001,上证指数,sh000001|600000,浦发银行,sh600000&scale=5|00001,平安银行,sz00001|"
    "600000,浦发银行,sh600000 |600519,贵州茅台,sh600519|";

}  // namespace

namespace watchlist_symbols {

// Answers every download from the fixtures and remembers the symbol each URL
// asks for; downloads run on several threads at once.
class SymbolRecordingMarket final : public Fetcher {
public:
    std::string FetchText(const std::string& url, Charset charset) override {
        {
            std::lock_guard lock(m_mutex);
            for (const std::string& symbol : symbolsOf(url)) m_symbols.insert(symbol);
        }
        return m_fixtures.FetchText(url, charset);
    }

    std::set<std::string> symbols() {
        std::lock_guard lock(m_mutex);
        return m_symbols;
    }

private:
    // The minute service names the symbol in "symbol=…&", the day service in
    // "param=…," (its first value), the quote service every symbol in
    // "/q=…,…"; the text between, as it went out.
    static std::vector<std::string> symbolsOf(const std::string& url) {
        if (const std::size_t at = url.find("/q="); at != std::string::npos) {
            std::vector<std::string> symbols;
            std::string rest = url.substr(at + 3);
            for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
                symbols.push_back(rest.substr(0, comma));
            symbols.push_back(rest);
            return symbols;
        }
        for (const auto& [key, end] : {std::pair{"symbol=", '&'}, std::pair{"param=", ','}}) {
            const std::size_t at = url.find(key);
            if (at == std::string::npos) continue;
            const std::size_t from = at + std::string(key).size();
            return {url.substr(from, url.find(end, from) - from)};
        }
        return {"no symbol in " + url};
    }

    FixtureMarket m_fixtures;
    std::mutex m_mutex;
    std::set<std::string> m_symbols;
};

}  // namespace watchlist_symbols

using watchlist_symbols::SymbolRecordingMarket;

// Records of my.txt that are not market symbols, on the real main window:
// paged to, clicked and scanned, none reaches a URL or the bar store; the good
// records still work, and my.txt keeps every record as it was.
class WatchlistSymbolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    SymbolRecordingMarket m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;
    QByteArray m_fileBefore;

    QString myTxt() const { return m_dataDir.filePath(QStringLiteral("my.txt")); }

    // The records of a watchlist file, each with its closing "|", in byte order.
    static QList<QByteArray> recordsOf(const QByteArray& file) {
        QList<QByteArray> records = file.split('|');
        std::sort(records.begin(), records.end());
        return records;
    }

    QByteArray fileBytes() const {
        QFile file(myTxt());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    // Runs `act`; a good symbol is shown and its view drawn, a bad one is
    // refused with its reason on the status bar and the security on screen kept.
    void expectOutcome(const std::function<void()>& act, const std::string& symbol, bool shown) {
        const std::string before = m_window->session().security.symbol;
        const int drawn = m_window->viewsDrawn();
        act();
        if (shown) {
            QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > drawn && !m_window->viewRunning(), 30000);
            QCOMPARE(m_window->session().security.symbol, symbol);
        } else {
            QCOMPARE(m_window->statusBar()->currentMessage(),
                     QStringLiteral("代码无效：") + QString::fromStdString(symbol));
            QCOMPARE(m_window->session().security.symbol, before);
            QCOMPARE(m_window->viewsDrawn(), drawn);
            QVERIFY(!m_window->viewRunning());
        }
    }

private slots:
    void initTestCase() {
        {
            QFile file(myTxt());
            QVERIFY(file.open(QIODevice::WriteOnly));
            m_fileBefore = QByteArray::fromStdString(utf8ToGbk(kSymbolsWatchlistLine) + "\r\n");
            file.write(m_fileBefore);
        }
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = "http://127.0.0.1:9";
        settings.dataDir = m_dataDir.path().toStdString();
        MainWindowDeps deps{settings, &m_network, &m_prompter,
                            [](const std::string&) { return std::optional<std::string>(); }};
        // After the close: no automatic refresh comes between the steps.
        deps.clock = [] { return kFridayClose; };
        m_window = std::make_unique<FrmMain>(std::move(deps));
        m_window->resize(1200, 800);
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
        QCOMPARE(m_window->watchlist().size(), std::size_t(5));
    }

    void cleanupTestCase() { m_window.reset(); }

    // Page Down and Page Up go from the security on screen through the list
    // (top row first, wrapping) and pass over the records that cannot be
    // shown, rather than stop on the first of them.
    void pagingPassesOverTheBadRecords() {
        const struct {
            Qt::Key key;
            const char* symbol;
        } steps[] = {{Qt::Key_PageDown, "sh600519"},
                     {Qt::Key_PageDown, "sh000001"},
                     {Qt::Key_PageUp, "sh600519"},
                     {Qt::Key_PageUp, "sh000001"}};
        for (const auto& step : steps) {
            expectOutcome(
                [&] {
                    m_window->panel(0)->setFocus();
                    QTest::keyClick(m_window->panel(0), step.key);
                },
                step.symbol, true);
            QVERIFY(!QTest::currentTestFailed());
        }
        QCOMPARE(fileBytes(), m_fileBefore);
    }

    // A click on a good record moves it to the newest place and saves the
    // list: the bad records are written back as they were. Whatever becomes
    // of the order, no click drops or changes a record.
    void clickingEveryRecordKeepsEveryRecordInTheFile() {
        const struct {
            int row;  // screen row, 0 the top one: y 350 (row + 1) .. 350 (row + 2) twips
            const char* symbol;
            bool shown;
        } clicks[] = {{4, "sh000001", true},
                      {3, "sh600000&scale=5", false},
                      {2, "sz00001", false},
                      {1, "sh600000 ", false},
                      {0, "sh600519", true}};
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        for (const auto& click : clicks) {
            const QPoint at(20, int((350 * (click.row + 1) + 175) * perTwip));
            expectOutcome([&] { QTest::mouseClick(m_window->watchlistPanel(), Qt::LeftButton, {}, at); },
                          click.symbol, click.shown);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(recordsOf(fileBytes()), recordsOf(m_fileBefore));
            if (click.row == 4) {
                // The first click saved the list with 上证指数 moved to the newest place.
                QCOMPARE(fileBytes(), QByteArray::fromStdString(
                                          utf8ToGbk("600000,浦发银行,sh600000&scale=5|00001,平安银行,sz00001|"
                                                    "600000,浦发银行,sh600000 |600519,贵州茅台,sh600519|"
                                                    "000001,上证指数,sh000001|\r\n")));
            }
        }
    }

    // The scan of the watchlist reports each bad record as a row of its own
    // and evaluates the good ones.
    void theScanReportsTheBadRecordsAndEvaluatesTheGoodOnes() {
        m_window->findChild<QAction*>(QStringLiteral("munScan"))->trigger();
        FrmScan* scan = m_window->findChild<FrmScan*>();
        QVERIFY(scan);
        QTRY_VERIFY_WITH_TIMEOUT(scan->scansFinished() >= 1 && !scan->scanning(), 60000);
        QCOMPARE(scan->table()->model()->rowCount(), 5);
        std::map<std::string, QString> votes;
        for (int row = 0; row < 5; ++row) {
            const ScanResult& result = scan->resultAtRow(row);
            votes[result.target.symbol] =
                result.evaluation
                    ? QStringLiteral("evaluated")
                    : scan->table()->model()->index(row, ScanTableModel::Votes).data().toString();
        }
        const std::map<std::string, QString> expected{{"sh000001", "evaluated"},
                                                      {"sh600519", "evaluated"},
                                                      {"sh600000&scale=5", "代码无效"},
                                                      {"sz00001", "代码无效"},
                                                      {"sh600000 ", "代码无效"}};
        QCOMPARE(votes, expected);
        scan->close();
    }

    // Run last: what every step above asked the services and left in the store.
    void onlyTheGoodSymbolsReachedAUrlOrTheStore() {
        // And 深证成指, whose quote the status line shows.
        QCOMPARE(m_network.symbols(), (std::set<std::string>{"sh000001", "sh600519", "sz399001"}));
        StoreOpening opening = BarStore::open(m_dataDir.filePath(QStringLiteral("bars.db")).toStdString());
        QVERIFY(opening.store);
        const auto summary = opening.store->summary();
        QVERIFY(summary);
        std::set<std::string> stored;
        for (const SeriesSummary& series : *summary) stored.insert(series.symbol);
        QCOMPARE(stored, (std::set<std::string>{"sh000001", "sh600519"}));
        QCOMPARE(recordsOf(fileBytes()), recordsOf(m_fileBefore));
    }
};

ZORVIK_QTEST_MAIN(WatchlistSymbolsTest)
#include "watchlist_symbols_test.moc"
