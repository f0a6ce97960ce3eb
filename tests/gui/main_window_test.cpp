#include "app/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "about/about_window.h"
#include "app/chart_panel_widget.h"
#include "app/main_window_layout.h"
#include "app/watchlist_widget.h"
#include "archive/date_key.h"
#include "archive/picture_window.h"
#include "evaluation/evaluation_window.h"
#include "lookup/wizard_window.h"
#include "market/curl_fetcher.h"
#include "support/fake_market_process.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"
#include "zorvik_version.h"

using namespace zorvik;

// The real main window against the local stand-in market server.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;

    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }

    // Triggers a menu item and waits until the view it starts has been drawn.
    void triggerAndWait(const char* name) {
        const int before = m_window->viewsDrawn();
        action(name)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
    }
    std::string label(int panel) {
        return m_window->session().results.panelTrend->at(panel).periodLabel.value_or("");
    }
    QString titleCaption() { return action("munDM")->text(); }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>();
        m_dataDir = std::make_unique<QTemporaryDir>();
        m_prompter = RecordingPrompter();
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = m_market->baseUrl();
        settings.directoryUrl = m_market->baseUrl();
        settings.dataDir = m_dataDir->path().toStdString();
        MainWindowDeps deps{settings, &m_network, &m_prompter,
                            [](const std::string& url) { return fetchRawOk(url); }};
        // A fixed time after a session's close: no automatic refresh, whatever the hour.
        deps.clock = [] { return UnixSeconds{1765522800}; };  // 2025-12-12 15:00 China Standard Time
        m_window = std::make_unique<FrmMain>(std::move(deps));
        QVERIFY(!m_window->isEnabled());
        m_window->resize(1600, 1000);
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    void startUpDrawsTheDefaultViewAndEnablesTheWindow() {
        QVERIFY(m_window->isEnabled());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("ZORVIK"));
        QCOMPARE(titleCaption(), QStringLiteral("上证指数000001 多周期"));
        QCOMPARE(label(0), "30分钟");
        QCOMPARE(label(1), "60分钟");
        QCOMPARE(label(2), "日线");
        const EvaluationRow& price = m_window->session().results.evaluation->at(9);
        QCOMPARE(*price.value, 3300.0);  // the stand-in's newest close of sh000001
        // The bars of the panel drawn last: the 145 it shows and the one before them.
        QCOMPARE(m_window->session().bars.rows.size(), size_t(146));
        // Panels: the outer width less the watchlist's (with the quote columns
        // on by default: 7100 twips at this width, see watchlistWidthTwips),
        // 375 and 350 twips; a third of (outer height - 1000 twips - the status
        // line's height), so the status line covers nothing.
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        const double list = watchlistWidthTwips(m_window->frameGeometry().width() / perTwip, true);
        QCOMPARE(list, 7100.0);
        const QRect p0 = m_window->panel(0)->geometry();
        const int statusHeight = m_window->statusBar()->sizeHint().height();
        QVERIFY(statusHeight > 0);
        QVERIFY(std::abs(p0.width() - (m_window->frameGeometry().width() - (list + 375 + 350) * perTwip)) <=
                1);
        QVERIFY(std::abs(p0.height() -
                         (m_window->frameGeometry().height() - 1000 * perTwip - statusHeight) / 3) <= 1);
        QVERIFY(m_window->panel(2)->geometry().bottom() < m_window->statusBar()->geometry().top());
        // Each panel was downloaded once, though the window was resized and shown.
        QCOMPARE(m_window->downloadsStarted(), 3);
        QVERIFY2(m_window->statusText().startsWith(QStringLiteral("已更新 ")),
                 qPrintable(m_window->statusText()));
        QVERIFY(std::abs(p0.left() - (list + 375) * perTwip) <= 1);
        QCOMPARE(m_window->panel(1)->geometry().top(), p0.bottom() + 1);
    }

    // Changed from the start-up view coming back: a resize draws the view on
    // screen at the new size.
    void aResizeKeepsTheViewOnScreen() {
        triggerAndWait("munSX1");
        QCOMPARE(label(0), "日线");
        QCOMPARE(label(2), "月线");
        const int downloads = m_window->downloadsStarted();
        const int width = m_window->panel(0)->width();
        m_window->resize(1500, 900);
        QTRY_VERIFY(m_window->panel(0)->width() != width && !m_window->viewRunning());
        QCOMPARE(label(0), "日线");
        QCOMPARE(label(2), "月线");
        // Drawn from the bars it keeps: nothing downloaded.
        QCOMPARE(m_window->downloadsStarted(), downloads);
    }

    void multiPeriodItemsDrawTheirViews() {
        triggerAndWait("munSX2");
        QCOMPARE(label(0), "5分钟");
        QCOMPARE(label(1), "15分钟");
        QCOMPARE(label(2), "30分钟");
        triggerAndWait("munSX0");
        QCOMPARE(label(1), "60分钟");
    }

    void periodItemsDrawSinglePeriodViews() {
        const struct {
            const char* item;
            const char* label;
        } cases[] = {{"munZQ0", "5分钟"}, {"munZQ1", "15分钟"}, {"munZQ2", "30分钟"}, {"munZQ3", "60分钟"},
                     {"munZQT0", "日K"},  {"munZQT1", "周线"},  {"munZQT2", "月线"}};
        for (const auto& c : cases) {
            triggerAndWait(c.item);
            QCOMPARE(label(0), std::string(c.label));
            // Panels 1 and 2 keep the multi-period view's results; their scales are the
            // histogram's (top at least -99) and the volume's (bottom stored empty).
            QCOMPARE(label(1), "60分钟");
            const PanelScale& scale = m_window->session().results.scale;
            QVERIFY(*scale[1][0] >= -99);
            QVERIFY(!scale[2][1].has_value());
            QVERIFY(*scale[2][0] > 0);
        }
    }

    void mouseMoveShowsHairsInAllPanelsAndTheValueInOne() {
        ChartPanelWidget* middle = m_window->panel(1);
        const QPointF at(middle->width() / 2.0, middle->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, at, middle->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(middle, &move);
        const auto& overlays = m_window->session().results.overlays;
        for (int i = 0; i < 3; ++i) QVERIFY(overlays[i].vertical.visible);
        QCOMPARE(overlays[0].vertical.from.x, overlays[1].vertical.from.x);
        QVERIFY(!overlays[0].horizontal.visible);
        QVERIFY(overlays[1].horizontal.visible);
        QVERIFY(overlays[1].box.visible);
        QCOMPARE(overlays[1].box.background, (Rgb{0, 0, 255}));
        QVERIFY(!overlays[0].box.visible);
        // The value under the mouse lies within the panel's price scale.
        const double value = std::stod(overlays[1].box.text);
        const PanelScaleRow& scale = m_window->session().results.scale[1];
        QVERIFY(value > *scale[1] && value < *scale[0]);
    }

    void indexListSwitchesTheSecurity() {
        triggerAndWait("munINX3");
        QCOMPARE(m_window->session().security.symbol, std::string("sh000300"));
        QCOMPARE(m_window->session().security.code, std::string());
        QCOMPARE(titleCaption(), QStringLiteral("沪深300 多周期"));
        triggerAndWait("munINX1");
        QCOMPARE(titleCaption(), QStringLiteral("深证成指399001 多周期"));
    }

    void watchlistAddClickAndDelete() {
        QCOMPARE(m_window->watchlist().size(), size_t(1));
        triggerAndWait("munINX1");
        action("munDM")->trigger();
        QCOMPARE(m_window->watchlist().size(), size_t(2));
        QVERIFY(m_prompter.messages.isEmpty());
        action("munDM")->trigger();
        QCOMPARE(m_prompter.messages, QStringList{QStringLiteral("已经加入!")});
        QCOMPARE(m_window->watchlist().size(), size_t(2));
        // Saved at once, in GBK, one line ending in CR LF.
        QFile file(m_dataDir->filePath(QStringLiteral("my.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("sz399001|\r\n"));

        // The newest record is on top; the second row (y 700..1049 twips) is 上证指数.
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        const int before = m_window->viewsDrawn();
        QTest::mouseClick(m_window->watchlistPanel(), Qt::LeftButton, {}, QPoint(20, int(800 * perTwip)));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
        QCOMPARE(m_window->session().security.symbol, std::string("sh000001"));
        QCOMPARE(titleCaption(), QStringLiteral("上证指数000001 多周期"));
        QCOMPARE(m_window->watchlist().records().back().symbol, std::string("sh000001"));

        // A click far below the last row loads nothing.
        const int drawn = m_window->viewsDrawn();
        QTest::mouseClick(m_window->watchlistPanel(), Qt::LeftButton, {}, QPoint(20, int(5000 * perTwip)));
        QTest::qWait(50);
        QCOMPARE(m_window->viewsDrawn(), drawn);

        action("munDEL")->trigger();
        QCOMPARE(m_window->watchlist().size(), size_t(1));
        QCOMPARE(m_window->watchlist().records().front().symbol, std::string("sz399001"));
    }

    void functionKeysRunTheirActions() {
        // F2 before any snapshot: nothing to show.
        QTest::keyClick(m_window.get(), Qt::Key_F2);
        QCOMPARE(m_prompter.messages.value(0), QStringLiteral("没有保存图形!"));
        QVERIFY(!m_window->findChild<FrmPic*>());

        // F1: the three panels as PNG content, named after the newest day bar.
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        QCOMPARE(m_prompter.messages.value(1), QStringLiteral("图形已经保存，可在图形管理中查看！"));
        const QString name =
            QStringLiteral("上证指数_000001_日线_%1_.png")
                .arg(QString::fromStdString(DateKey(*m_window->session().bars.rows.back().date)));
        QFile file(m_dataDir->filePath(QStringLiteral("pic/") + name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QVERIFY(file.peek(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
        QImageReader reader(&file, "PNG");
        const QSize picture = reader.size();
        const double perTwip = m_window->logicalDpiX() / 1440.0;
        QCOMPARE(picture.width(), m_window->panel(0)->width());
        QCOMPARE(picture.height(), 3 * m_window->panel(0)->height() + int(std::lround(100 * perTwip)));
        file.close();

        // F2 now opens the image manager on that file.
        QTest::keyClick(m_window.get(), Qt::Key_F2);
        QTRY_VERIFY(m_window->findChild<FrmPic*>() && m_window->findChild<FrmPic*>()->isVisible());
        m_window->findChild<FrmPic*>()->close();

        // F11: the evaluation window with its caption; the clipboard holds the list.
        QTest::keyClick(m_window.get(), Qt::Key_F11);
        FrmAI* evaluation = m_window->findChild<FrmAI*>();
        QVERIFY(evaluation && evaluation->isVisible());
        const QString heading = QStringLiteral("上证指数000001 多周期 多维度\u3000趋势测评");
        QCOMPARE(evaluation->windowTitle(), heading);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(heading + QStringLiteral("\n\r")));
        evaluation->close();
        // The function keys belong to the main window, as they did before the evaluation opened.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        // F9 on a security already listed; F5 the day view labelled 日K; F7, F8, F6 the multi-period views.
        QTest::keyClick(m_window.get(), Qt::Key_F9);
        QCOMPARE(m_prompter.messages.value(2), QStringLiteral("已经加入!"));
        const struct {
            Qt::Key key;
            const char* top;
            const char* bottom;
        } views[] = {{Qt::Key_F5, "日K", "日线"},
                     {Qt::Key_F7, "日线", "月线"},
                     {Qt::Key_F8, "5分钟", "30分钟"},
                     {Qt::Key_F6, "30分钟", "日线"}};
        for (const auto& v : views) {
            const int before = m_window->viewsDrawn();
            QTest::keyClick(m_window.get(), v.key);
            QTRY_VERIFY2_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(),
                                      qPrintable(QKeySequence(v.key).toString()), 30000);
            QCOMPARE(label(0), std::string(v.top));
            QCOMPARE(label(2), std::string(v.bottom));
        }
        // F4 and F3 switch between the two main indices.
        for (auto [key, symbol] : {std::pair{Qt::Key_F4, "sz399001"}, std::pair{Qt::Key_F3, "sh000001"}}) {
            const int before = m_window->viewsDrawn();
            QTest::keyClick(m_window.get(), key);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
            QCOMPARE(m_window->session().security.symbol, std::string(symbol));
        }
        // F10 and F12 do nothing.
        const int drawn = m_window->viewsDrawn();
        QTest::keyClick(m_window.get(), Qt::Key_F10);
        QTest::keyClick(m_window.get(), Qt::Key_F12);
        QTest::qWait(50);
        QCOMPARE(m_window->viewsDrawn(), drawn);
        QCOMPARE(m_prompter.messages.size(), 3);
    }

    void theAboutWindowOpensOnceAndEscapeClosesIt() {
        action("munAbout")->trigger();
        action("munAbout")->trigger();
        QCOMPARE(m_window->findChildren<FrmAB*>().size(), 1);
        FrmAB* about = m_window->findChild<FrmAB*>();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("关于 ZORVIK"));
        // The build's version, as CMakeLists.txt sets it.
        QCOMPARE(about->lblVersion->text(), QStringLiteral("版本 ") + QString::fromLatin1(ZORVIK_VERSION));
        QVERIFY(about->LAB_WER->text().startsWith(QStringLiteral("网址:file://")));
        QVERIFY(!about->windowIcon().isNull());
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(m_window->findChildren<FrmAB*>().isEmpty());
    }

    void typingOnAPanelOpensTheWizardAndEnterPicks() {
        QTest::keyClicks(m_window->panel(0), QStringLiteral("6"));
        FrmJp* wizard = m_window->wizard();
        QVERIFY(wizard && wizard->isVisible());
        QCOMPARE(wizard->lineEdit()->text(), QStringLiteral("6"));
        QVERIFY(wizard->list()->count() > 1000);
        for (int i = 0; i < wizard->list()->count(); i += 97)
            QVERIFY(wizard->list()->item(i)->text().startsWith(QLatin1Char('6')));
        QCOMPARE(wizard->list()->currentRow(), 0);

        wizard->lineEdit()->setText(QStringLiteral("399001"));
        QCOMPARE(wizard->list()->count(), 1);
        const int before = m_window->viewsDrawn();
        QTest::keyClick(wizard->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
        QCOMPARE(m_window->session().security.symbol, std::string("sz399001"));
        QCOMPARE(titleCaption(), QStringLiteral("深证成指399001 多周期"));
        QTRY_VERIFY(!wizard->isVisible());

        // Esc belongs to the chart: it leaves the wizard closed.
        QTest::keyClick(m_window->panel(1), Qt::Key_Escape);
        QVERIFY(!m_window->wizard()->isVisible());
    }
};

ZORVIK_QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
