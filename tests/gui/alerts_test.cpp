#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/alert_dialog.h"
#include "app/alert_notifier.h"
#include "app/alert_window.h"
#include "app/chart_area.h"
#include "app/chart_panel_widget.h"
#include "app/freedesktop_notifier.h"
#include "app/main_window.h"
#include "app/watchlist_widget.h"
#include "barstore/bar_store.h"
#include "barstore/damaged_pages.h"
#include "barstore/store_test_support.h"
#include "drawings/alert_line_drawer.h"
#include "lookup/wizard_window.h"
#include "market/curl_fetcher.h"
#include "storage/text_codec.h"
#include "support/fake_market_process.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"
#include "watchlist/alert_marks.h"

using namespace zorvik;

// Alerts on the real main window against the stand-in: set from a price
// panel's menu, drawn and dragged; a quote reply crossing a level fires once
// (record, watchlist mark, the notice delivered), and never again after a
// restart; the add dialog refuses a level the price is past; a delivery
// that fails leaves the record and the window as they should be.

namespace {

// 2026-12-11 16:00 China Standard Time, the stand-in's last trading day:
// after the close, no automatic refresh, every bar of the stand-in complete.
constexpr UnixSeconds kAfterClose = 1796976000;
// A port nothing listens on: no quote ever comes.
const char* const kNoQuotes = "http://127.0.0.1:9";

// Shows nothing and keeps every notice it was given.
class RecordingNotifier final : public AlertNotifier {
public:
    explicit RecordingNotifier(std::vector<AlertNotice>& shown) : m_shown(shown) {}
    void show(const AlertNotice& notice) override { m_shown.push_back(notice); }

private:
    std::vector<AlertNotice>& m_shown;
};

// Where the pointer goes on a panel, in its logical pixels: well inside the plot.
QPoint inPlot(const QWidget& panel, double across, double down) {
    return QPoint(static_cast<int>(60 + across * (panel.width() - 140)),
                  static_cast<int>(down * panel.height()));
}

bool isAlertColor(const QColor& color) {
    return color == QColor(kArmedAlertColor.r, kArmedAlertColor.g, kArmedAlertColor.b);
}

// The rows (logical pixels) of `panel`'s picture with an armed alert's
// colour within 8 pixels right of column x (a dashed line has gaps).
std::vector<int> alertRowsAt(ChartPanelWidget& panel, int x) {
    const QImage picture = panel.surface().image();
    const double ratio = picture.devicePixelRatio();
    std::vector<int> rows;
    for (int y = 0; y < panel.height(); ++y)
        for (int dx = 0; dx < 8; ++dx) {
            const QPoint pixel(static_cast<int>((x + dx) * ratio), static_cast<int>(y * ratio));
            if (picture.valid(pixel) && isAlertColor(picture.pixelColor(pixel))) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

bool hasRowNear(const std::vector<int>& rows, int y) {
    return std::any_of(rows.begin(), rows.end(), [y](int row) { return std::abs(row - y) <= 1; });
}

}  // namespace

class AlertsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::vector<AlertNotice> m_notices;
    std::unique_ptr<FrmMain> m_window;

    std::filesystem::path storePath() const {
        return m_dataDir->filePath(QStringLiteral("bars.db")).toStdString();
    }

    void open(const std::string& quoteUrl, AlertRunner::NotifierMaker notifier = {}) {
        m_window.reset();
        MainWindowDeps deps =
            standInDeps(m_market->baseUrl(), m_dataDir->path().toStdString(), m_network, m_prompter);
        deps.settings.quoteUrl = quoteUrl;
        deps.clock = [] { return kAfterClose; };
        deps.autoRefreshTickMs = 50;
        deps.alertNotifier =
            notifier ? notifier : [this] { return std::make_unique<RecordingNotifier>(m_notices); };
        m_window = shownWindow(std::move(deps), {1400, 900});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }

    // The alerts as a connection of its own reads them from the store.
    std::vector<Alert> storedAlerts() {
        StoreOpening opening = BarStore::open(storePath());
        if (!opening.store) return {};
        return opening.store->alerts().value_or(std::vector<Alert>{});
    }

    // A store holding the last quote of `symbol` at `price`, long before the
    // stand-in's, and (with a level) an alert `kind` that level which has seen it.
    void prepareStore(const char* symbol, const char* name, double price, std::optional<double> level = {},
                      AlertKind kind = AlertKind::Above) {
        StoreOpening opening = BarStore::open(storePath());
        QVERIFY(opening.store);
        Quote quote;
        quote.symbol = symbol;
        quote.name = name;
        quote.time = DateTime{2020, 1, 2, 15, 0, 3};
        quote.price = quote.previousClose = quote.open = quote.high = quote.low = price;
        QVERIFY(opening.store->storeQuotes(std::vector<Quote>{quote}));
        if (!level) return;
        AlertChange change;
        Alert alert;
        alert.symbol = quote.symbol;
        alert.name = quote.name;
        alert.kind = kind;
        alert.level = *level;
        alert.lastPrice = PriceSight{quote.price, quote.time};
        alert.createdAt = kAfterClose - 86400;
        change.added.push_back(alert);
        QVERIFY(opening.store->applyAlertChange(change));
    }

    void showSecurityOnStart(const char* symbol, const char* code, const char* name) {
        QFile ini(m_dataDir->filePath(QStringLiteral("zorvik.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("symbol=%1\ncode=%2\nname=%3\n").arg(symbol, code, name).toUtf8());
    }

    QAction* action(const QString& name) { return m_window->findChild<QAction*>(name); }

    // Whether row 0 of the watchlist carries the unseen alert's mark.
    bool firstRowMarked() {
        const TwipsRect mark = alertMark(0);
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        const QImage picture = m_window->watchlistPanel()->surface().image();
        const double ratio = picture.devicePixelRatio();
        const QPoint middle(static_cast<int>((mark.topLeft.x + mark.bottomRight.x) / 2 * perTwip * ratio),
                            static_cast<int>((mark.topLeft.y + mark.bottomRight.y) / 2 * perTwip * ratio));
        return picture.pixelColor(middle) == QColor(kAlertMarkColor.r, kAlertMarkColor.g, kAlertMarkColor.b);
    }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>();
        m_dataDir = std::make_unique<QTemporaryDir>();
        m_notices.clear();
        m_prompter = RecordingPrompter{};
        QFile file(m_dataDir->filePath(QStringLiteral("my.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(utf8ToGbk("600000,浦发银行,sh600000|") + "\r\n"));
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    // The menu of the day panel sets an alert at the price under the
    // pointer: a dashed line at that height on the price panels; dragged
    // up, the level rises in the store and the line follows.
    void setFromThePanelMenuAndDragged() {
        prepareStore("sh600000", "浦发银行", 60);
        showSecurityOnStart("sh600000", "600000", "浦发银行");
        open(kNoQuotes);
        ChartPanelWidget* panel = m_window->panel(kDayPanel);
        const QPoint at = inPlot(*panel, 0.5, 0.4);
        QVERIFY(alertRowsAt(*panel, at.x()).empty());

        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
        QApplication::sendEvent(panel, &ask);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_window->findChild<QMenu*>(QStringLiteral("priceMenu"))) && menu->isVisible());
        QAction* setHere = menu->findChild<QAction*>(QStringLiteral("setAlertHere"));
        QVERIFY(setHere);
        QCOMPARE(setHere->text(), QStringLiteral("在此价位设预警"));
        setHere->trigger();
        menu->close();

        std::vector<Alert> stored = storedAlerts();
        QCOMPARE(stored.size(), std::size_t{1});
        const Alert set = stored.front();
        QCOMPARE(set.symbol, std::string("sh600000"));
        // Every price there is above the stored quote of 60.00: 上穿, to the cent.
        QCOMPARE(set.kind, AlertKind::Above);
        QCOMPARE(std::round(set.level * 100) / 100, set.level);
        QVERIFY(m_prompter.messages.isEmpty());
        // Drawn where the pointer was, on the day panel and on the other price panels too.
        const std::vector<int> before = alertRowsAt(*panel, at.x());
        QVERIFY2(hasRowNear(before, at.y()), qPrintable(QStringLiteral("%1 rows, first %2, pointer %3")
                                                            .arg(before.size())
                                                            .arg(before.empty() ? -1 : before.front())
                                                            .arg(at.y())));
        QVERIFY(!alertRowsAt(*m_window->panel(0), at.x()).empty());

        // Dragged 40 pixels up.
        const QPoint to = at - QPoint(0, 40);
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(panel, at - QPoint(0, 20));
        QTest::mouseMove(panel, to);
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, to);
        stored = storedAlerts();
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(stored.front().id, set.id);
        QVERIFY2(stored.front().level > set.level, qPrintable(QString::number(stored.front().level)));
        const std::vector<int> rows = alertRowsAt(*panel, at.x());
        QVERIFY(hasRowNear(rows, to.y()));
        QVERIFY(!hasRowNear(rows, at.y()));
    }

    // The stand-in's quote of 浦发银行 (69.86) crosses 65.00 from the
    // stored 60.00: one line in the record, a mark on its watchlist row,
    // the notice with its exact summary; the record opened, the mark goes;
    // a restart on the same store delivers nothing again.
    void aQuoteCrossingTheLevelFiresOnce() {
        prepareStore("sh600000", "浦发银行", 60, 65.00);
        open(m_market->baseUrl());
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.size(), std::size_t{1}, 30000);
        QCOMPARE(m_notices.front().symbol, std::string("sh600000"));
        QCOMPARE(m_notices.front().summary, std::string("浦发银行 600000 上穿 65.00"));
        QCOMPARE(m_window->alerts().record().size(), std::size_t{1});
        QVERIFY(m_window->alerts().unseen("sh600000"));
        QTRY_VERIFY(firstRowMarked());

        // Ctrl+J in the 快捷键 list opens the window, and with it the record.
        QAction* key = nullptr;
        for (QAction* item : m_window->findChildren<QAction*>())
            if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_J)) key = item;
        QVERIFY(key);
        key->trigger();
        AlertWindow* window = m_window->alertWindow();
        QVERIFY(window && window->isVisible());
        QTableView* record = window->recordTable();
        QCOMPARE(record->model()->rowCount(), 1);
        QCOMPARE(record->model()->index(0, 2).data().toString(),
                 QStringLiteral("浦发银行 600000 上穿 65.00"));
        QCOMPARE(record->model()->index(0, 3).data().toString(), QStringLiteral("69.86"));
        QTRY_VERIFY(!firstRowMarked());
        // The alert waits to be re-armed.
        QCOMPARE(window->alertTable()->model()->index(0, 3).data().toString(), QStringLiteral("等待回归"));
        // A double click on the line shows its security.
        QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));
        const QRect line = record->visualRect(record->model()->index(0, 1));
        QTest::mouseClick(record->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(record->viewport(), Qt::LeftButton, {}, line.center());
        QTRY_COMPARE(m_window->session().security.symbol, std::string("sh600000"));

        // Restarted: the same quote again fires nothing.
        open(m_market->baseUrl());
        QTRY_VERIFY_WITH_TIMEOUT(
            m_window->quotes().quote("sh600000") && !m_window->quotes().quote("sh600000")->fromStore, 30000);
        QCOMPARE(m_notices.size(), std::size_t{1});
        QCOMPARE(m_window->alerts().record().size(), std::size_t{1});
    }

    // A price alert on a security neither listed nor on screen: its quote
    // is asked for all the same, and 平安银行's 22.22 crosses 22.50 downwards.
    void anUnlistedSecurityIsAskedFor() {
        prepareStore("sz000001", "平安银行", 23, 22.50, AlertKind::Below);
        open(m_market->baseUrl());
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.size(), std::size_t{1}, 30000);
        QCOMPARE(m_notices.front().summary, std::string("平安银行 000001 下穿 22.50"));
        const std::vector<std::string>& wanted = m_window->quotes().refresh().wanted();
        QVERIFY(std::find(wanted.begin(), wanted.end(), "sz000001") != wanted.end());
    }

    // 添加 in the alert window: 上穿 50.00 under the stored 60.00 is refused
    // with the core's words and the other direction offered; declined,
    // nothing is set; taken, 下穿 50.00 is.
    void theAddDialogRefusesALevelAlreadyPassed() {
        prepareStore("sh600000", "浦发银行", 60);
        open(kNoQuotes);
        action(QStringLiteral("munYJCK"))->trigger();
        AlertWindow* window = m_window->alertWindow();
        QVERIFY(window);
        for (bool yes : {false, true}) {
            m_prompter.answerYes = yes;
            QTimer::singleShot(0, this, [] {
                auto* dialog = qobject_cast<AlertDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                dialog->findChild<QLineEdit*>(QStringLiteral("alertSymbol"))
                    ->setText(QStringLiteral("600000"));
                dialog->findChild<QDoubleSpinBox*>(QStringLiteral("alertLevel"))->setValue(50);
                dialog->accept();
            });
            window->findChild<QPushButton*>(QStringLiteral("addAlert"))->click();
            QCOMPARE(m_prompter.questions.size(), yes ? 2 : 1);
            QVERIFY2(
                m_prompter.questions.last().contains(QStringLiteral("现价 60.00 已在 50.00 之上，无法上穿")),
                qPrintable(m_prompter.questions.last()));
            QVERIFY(m_prompter.questions.last().contains(QStringLiteral("下穿")));
        }
        const std::vector<Alert> stored = storedAlerts();
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(stored.front().kind, AlertKind::Below);
        QCOMPARE(stored.front().level, 50.0);
        QCOMPARE(window->alertTable()->model()->rowCount(), 1);
        QCOMPARE(window->alertTable()->model()->index(0, 1).data().toString(), QStringLiteral("下穿"));
    }

    // 启用/停用 switches the alert selected off (greyed, no line on its
    // panels) and on again; 删除 removes it from the store.
    void switchedOffAndDeletedInTheWindow() {
        prepareStore("sh600000", "浦发银行", 60, 65.00);
        showSecurityOnStart("sh600000", "600000", "浦发银行");
        open(kNoQuotes);
        QCOMPARE(m_window->chartArea().alertLines().levels().size(), std::size_t{1});
        action(QStringLiteral("munYJCK"))->trigger();
        AlertWindow* window = m_window->alertWindow();
        QVERIFY(window);
        auto button = [window](const char* name) {
            return window->findChild<QPushButton*>(QLatin1String(name));
        };
        QVERIFY(!button("switchAlert")->isEnabled());
        window->alertTable()->selectRow(0);
        button("switchAlert")->click();
        QCOMPARE(storedAlerts().front().enabled, false);
        QCOMPARE(window->alertTable()->model()->index(0, 3).data().toString(), QStringLiteral("停用"));
        QVERIFY(m_window->chartArea().alertLines().levels().empty());
        button("switchAlert")->click();
        QCOMPARE(storedAlerts().front().enabled, true);
        QCOMPARE(m_window->chartArea().alertLines().levels().size(), std::size_t{1});
        button("removeAlert")->click();
        QVERIFY(storedAlerts().empty());
        QCOMPARE(window->alertTable()->model()->rowCount(), 0);
        QVERIFY(m_window->chartArea().alertLines().levels().empty());
    }

    // 预警 → 为当前证券设趋势预警 and 为自选股设趋势预警: one trend alert per
    // security, on all three periods, never a second one.
    void trendAlertsFromTheMenu() {
        open(kNoQuotes);
        action(QStringLiteral("munYJDQ"))->trigger();
        action(QStringLiteral("munYJZX"))->trigger();
        action(QStringLiteral("munYJDQ"))->trigger();
        const std::vector<Alert> stored = storedAlerts();
        QCOMPARE(stored.size(), std::size_t{2});
        QCOMPARE(stored[0].symbol, std::string("sh000001"));
        QCOMPARE(stored[1].symbol, std::string("sh600000"));
        for (const Alert& alert : stored) {
            QCOMPARE(alert.kind, AlertKind::Trend);
            QCOMPARE(alertPeriodKeys(alert.periods), std::string("30m,60m,day"));
        }
        QVERIFY(m_prompter.messages.isEmpty());
    }

    // The bars of the security on screen damaged: the first view moves the
    // store aside; its alert, still readable there, is offered and copied
    // into the new store.
    void aStoreMovedAsideOffersItsAlerts() {
        prepareStore("sh600000", "浦发银行", 60, 65.00);
        {
            StoreOpening opening = BarStore::open(storePath());
            QVERIFY(opening.store);
            QCOMPARE(
                opening.store->merge("sh000001", BarPeriod::Day, dayBars(0, 320), refreshTime(0)).outcome,
                MergeOutcome::Stored);
        }
        {
            SQLite::Database db(storePath(), SQLite::OPEN_READWRITE);
            db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        const std::vector<int> leaves = barLeaves(storePath());
        QVERIFY(!leaves.empty());
        QVERIFY(damagePage(storePath(), leaves.back()));
        m_prompter.answerYes = true;
        open(kNoQuotes);
        QTRY_COMPARE(m_prompter.questions.size(), 1);
        QVERIFY2(m_prompter.questions.front().contains(QStringLiteral("1 条预警仍可读出")),
                 qPrintable(m_prompter.questions.front()));
        const std::vector<Alert> copied = storedAlerts();
        QCOMPARE(copied.size(), std::size_t{1});
        QCOMPARE(copied.front().level, 65.0);
        QCOMPARE(m_window->alerts().book().alerts().size(), std::size_t{1});
    }

    // A trend alert on a security not on screen: once a bar has closed,
    // the background check reads its bars from the stand-in and the store
    // and records what its trends show.
    void theBackgroundCheckSeesTheTrends() {
        prepareStore("sh600519", "贵州茅台", 1400);
        {
            StoreOpening opening = BarStore::open(storePath());
            QVERIFY(opening.store);
            AlertChange change;
            Alert alert;
            alert.symbol = "sh600519";
            alert.kind = AlertKind::Trend;
            change.added.push_back(alert);
            QVERIFY(opening.store->applyAlertChange(change));
        }
        open(kNoQuotes);
        QTRY_VERIFY_WITH_TIMEOUT(!storedAlerts().front().lastTrend.empty(), 30000);
        const std::vector<TrendSight> seen = storedAlerts().front().lastTrend;
        for (AlertPeriod period : kAlertPeriods)
            QVERIFY(std::any_of(seen.begin(), seen.end(), [period](const TrendSight& sight) {
                return sight.period == period && sight.subject == TrendSubject::Main;
            }));
    }

    // No notification service (a bus that cannot be reached): the record
    // still gets the line, the status line says the desktop did not show
    // it, and a key typed meanwhile reaches the lookup.
    void aFailingDeliveryLeavesTheRecordAndTheWindowResponsive() {
        prepareStore("sh600000", "浦发银行", 60, 65.00);
        open(m_market->baseUrl(), [] {
            return std::make_unique<FreedesktopNotifier>(QDBusConnection::connectToBus(
                QStringLiteral("unix:path=/nonexistent/zorvik-test-bus"), QStringLiteral("zorvikNoBus")));
        });
        QTRY_COMPARE_WITH_TIMEOUT(m_window->alerts().record().size(), std::size_t{1}, 30000);
        QTest::keyClicks(m_window->panel(0), QStringLiteral("6"));
        QTRY_VERIFY(m_window->wizard() && m_window->wizard()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(
            m_window->statusBar()->currentMessage().startsWith(QStringLiteral("预警未能在桌面显示")), 10000);
        QVERIFY(m_window->alerts().unseen("sh600000"));
    }
};

ZORVIK_QTEST_MAIN(AlertsTest)
#include "alerts_test.moc"
