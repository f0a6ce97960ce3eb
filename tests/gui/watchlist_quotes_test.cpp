#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "app/watchlist_widget.h"
#include "market/curl_fetcher.h"
#include "qt/qt_surface.h"
#include "storage/text_codec.h"
#include "support/fake_market_process.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"
#include "watchlist/watchlist_panel.h"

using namespace zorvik;

// The watchlist's quotes on the real main window against the stand-in: the
// columns by default, the plain panel without them, sorting by a header
// click, paging in the order shown, the status line's indices and a start
// without network from the stored quotes.

namespace {

// 2025-12-12 15:00 China Standard Time: after the close, no automatic refresh.
constexpr UnixSeconds kAfterClose = 1765522800;

// Oldest first. The stand-in's day-bar closes give: sh600000 69.86 (-0.47 %),
// sz000001 22.22 (+1.69 %), sh600004 suspended, sh600519 and sz000002 as they come.
const char* const kWatchlistLine =
    "600000,浦发银行,sh600000|000001,平安银行,sz000001|600004,白云机场,sh600004|600519,贵州茅台,sh600519|"
    "000002,万科A,sz000002|";

}  // namespace

class WatchlistQuotesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;

    QString myTxt() const { return m_dataDir->filePath(QStringLiteral("my.txt")); }

    void open(const std::string& quoteUrl, QSize size = {1600, 1000}) {
        m_window.reset();
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = m_market->baseUrl();
        settings.quoteUrl = quoteUrl;
        settings.dataDir = m_dataDir->path().toStdString();
        MainWindowDeps deps{settings, &m_network, &m_prompter,
                            [](const std::string&) { return std::optional<std::string>(); }};
        deps.clock = [] { return kAfterClose; };
        deps.autoRefreshTickMs = 50;
        m_window = std::make_unique<FrmMain>(std::move(deps));
        m_window->resize(size);
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }

    // Waits until every row on screen has a quote or the service said it has none.
    void waitForQuotes() {
        QTRY_VERIFY_WITH_TIMEOUT(m_window->quotes().refresh().quote("sh600000") &&
                                     m_window->quotes().refresh().quote("sz000002") &&
                                     !m_window->quotes().refresh().running(),
                                 30000);
    }

    std::vector<std::string> shownSymbols() {
        std::vector<std::string> symbols;
        const Watchlist& shown = m_window->watchlistArea().shownList();
        for (auto it = shown.records().rbegin(); it != shown.records().rend(); ++it)
            symbols.push_back(it->symbol);
        return symbols;
    }

    double listWidthTwips() { return m_window->watchlistPanel()->width() * 1440.0 / m_window->logicalDpiX(); }

    // A click at (x, y) twips on the watchlist panel.
    void clickPanel(double xTwips, double yTwips) {
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        QTest::mouseClick(m_window->watchlistPanel(), Qt::LeftButton, {},
                          QPoint(int(xTwips * perTwip), int(yTwips * perTwip)));
    }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>();
        m_dataDir = std::make_unique<QTemporaryDir>();
        QFile file(myTxt());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(utf8ToGbk(kWatchlistLine) + "\r\n"));
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    // By default the columns are on: the panel is wider (涨跌 too on a wide
    // window), the chart panels gave up that width, and the quotes and the
    // indices come from the quote service.
    void theColumnsAreOnByDefault() {
        open(m_market->baseUrl());
        waitForQuotes();
        // Within a pixel (15 twips here) of the width.
        QVERIFY(std::abs(listWidthTwips() - kWatchlistWideQuotesWidth) < 15);
        // 涨跌 shows on the panel as the screen's whole pixels make it.
        QVERIFY(m_window->watchlistPanel()->surface().innerWidthTwips() >= kWideQuotesPanel);
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        QVERIFY(std::abs(m_window->panel(0)->geometry().left() -
                         (kWatchlistWideQuotesWidth + 375) * perTwip) <= 1);
        const QuoteShown* quote = m_window->quotes().quote("sh600000");
        QVERIFY(quote && !quote->fromStore);
        QCOMPARE(quote->quote.price, 69.86);
        QVERIFY(m_window->quotes().quote("sh600004")->quote.suspended());
        QTRY_VERIFY(m_window->quoteStatusText().contains(QStringLiteral("上证指数 3300.00 1.49%")));
        QVERIFY2(m_window->quoteStatusText().contains(QStringLiteral("深证成指 10500.00 0.15%")),
                 qPrintable(m_window->quoteStatusText()));
        QVERIFY(!m_window->quoteStatusText().contains(QStringLiteral("离线")));
        // On a narrower window, no 涨跌.
        m_window->resize(1200, 800);
        QTRY_VERIFY(std::abs(listWidthTwips() - kWatchlistQuotesWidth) < 15);
        // A window under 1024 px leaves the chart panels too little: the plain panel.
        m_window->resize(1000, 700);
        QTRY_COMPARE(listWidthTwips(), kWatchlistPlainWidth);
        QVERIFY(!m_window->watchlistArea().quotesShown());
    }

    // 设置/显示行情 off restores the plain panel exactly: 3255 twips, and
    // the picture DRAW_MY gives; the choice is kept in zorvik.ini.
    void switchingTheColumnsOffRestoresThePlainPanel() {
        open(m_market->baseUrl());
        waitForQuotes();
        QAction* item = m_window->findChild<QAction*>(QStringLiteral("munXSHQ"));
        QVERIFY(item && item->isCheckable() && item->isChecked());
        item->trigger();
        QTRY_COMPARE(listWidthTwips(), 3255.0);
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        QTRY_VERIFY(std::abs(m_window->panel(0)->geometry().left() - (3255 + 375) * perTwip) <= 1);
        QtSurface& drawn = m_window->watchlistPanel()->surface();
        QtSurface plain(m_window->watchlistPanel()->size(), m_window->logicalDpiX(),
                        drawn.image().devicePixelRatio());
        DRAW_MY(plain, m_window->watchlist(), 0);
        QVERIFY(drawn.image() == plain.image());
        QFile ini(m_dataDir->filePath(QStringLiteral("zorvik.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("showQuotes=0"));
        // The next start keeps it.
        open(m_market->baseUrl());
        QCOMPARE(listWidthTwips(), 3255.0);
        QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("munXSHQ"))->isChecked());
    }

    // A click on 涨幅's header sorts the rows shown, largest first, then
    // smallest first, then back; my.txt keeps its order; Page Down goes
    // through the rows in the order shown.
    void aHeaderClickSortsAndPagingFollows() {
        open(m_market->baseUrl());
        waitForQuotes();
        const std::vector<std::string> own{"sz000002", "sh600519", "sh600004", "sz000001", "sh600000"};
        QCOMPARE(shownSymbols(), own);
        QByteArray before;
        {
            QFile file(myTxt());
            QVERIFY(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        clickPanel(kPercentColumnRight - 300, 100);
        QCOMPARE(m_window->watchlistArea().sort(), (QuoteSort{QuoteSortKey::Percent, true}));
        std::vector<std::string> sorted = shownSymbols();
        // The suspended one last; the percentages fall from top to bottom.
        QCOMPARE(sorted.back(), std::string("sh600004"));
        for (std::size_t i = 0; i + 2 < sorted.size(); ++i) {
            const auto a = quoteSortValue(m_window->quotes().quote(sorted[i]), QuoteSortKey::Percent);
            const auto b = quoteSortValue(m_window->quotes().quote(sorted[i + 1]), QuoteSortKey::Percent);
            QVERIFY(a && b && *a >= *b);
        }
        // Paging from the top row shown (the security on screen, sh000001, is
        // not listed) goes down the rows in the order shown.
        for (std::size_t i = 1; i < 4; ++i) {
            QTest::keyClick(m_window->panel(0), Qt::Key_PageDown);
            QTRY_COMPARE(m_window->session().security.symbol, sorted[i]);
        }
        clickPanel(kPercentColumnRight - 300, 100);
        QCOMPARE(m_window->watchlistArea().sort(), (QuoteSort{QuoteSortKey::Percent, false}));
        QCOMPARE(shownSymbols().front(), sorted[sorted.size() - 2]);
        clickPanel(kPercentColumnRight - 300, 100);
        QCOMPARE(m_window->watchlistArea().sort(), QuoteSort{});
        QCOMPARE(shownSymbols(), own);
        QFile file(myTxt());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A line the reader refuses gives no quote, and the status line says how
    // many were skipped (the tooltip says which and why).
    void anUnsoundLineIsSkippedWithANote() {
        m_market = std::make_unique<FakeMarketProcess>(std::vector<std::string>{"--unsound", "sh600519"});
        open(m_market->baseUrl());
        waitForQuotes();
        QVERIFY(!m_window->quotes().quote("sh600519"));
        QTRY_VERIFY2(m_window->quoteStatusText().contains(QStringLiteral("行情有误，跳过 1 行")),
                     qPrintable(m_window->quoteStatusText()));
        QVERIFY(m_window->quotes().skippedLines() ==
                std::vector<std::string>{"sh600519: the line is skipped, the time is no time"});
        QVERIFY(m_window->quotes().quote("sh600000"));
    }

    // A start without network shows the stored quotes, grey, and says that
    // the quotes are offline and why.
    void anOfflineStartShowsTheStoredQuotes() {
        open(m_market->baseUrl());
        waitForQuotes();
        m_window.reset();
        open("http://127.0.0.1:9");
        const QuoteShown* quote = m_window->quotes().quote("sh600000");
        QVERIFY(quote);
        QVERIFY(quote->fromStore);
        QCOMPARE(quote->quote.price, 69.86);
        QCOMPARE(quoteCells(quote).color, (Rgb{128, 128, 128}));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->quoteStatusText().contains(QStringLiteral("行情离线（")), 30000);
        QVERIFY(m_window->quoteStatusText().contains(QStringLiteral("上证指数 3300.00 1.49%")));
        QVERIFY(m_window->quotes().quote("sh600000")->fromStore);
    }
};

ZORVIK_QTEST_MAIN(WatchlistQuotesTest)
#include "watchlist_quotes_test.moc"
