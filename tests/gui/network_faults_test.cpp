#include <QAction>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "chart/chart_palette.h"
#include "market/curl_fetcher.h"
#include "support/fake_market_process.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;

namespace {

// A delay fault holds a download past the fetcher's total time-out; the short
// limit keeps each such case at about two seconds.
constexpr std::chrono::milliseconds kTestTimeout{2000};
const char* const kDelayPastTimeout = "delay3";

constexpr int kEveryPanel = -1;

// Pixels of a falling candle or bar, a colour nothing but bars is drawn in.
int fallingBarPixels(ChartPanelWidget* panel) {
    const QImage image = panel->surface().image().convertToFormat(QImage::Format_RGB32);
    const QRgb falling = qRgb(palette::falling.r, palette::falling.g, palette::falling.b);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += line[x] == falling;
    }
    return count;
}

// Counts paint events of a widget that arrive while a view is loading.
class PaintsDuringLoad : public QObject {
public:
    PaintsDuringLoad(QWidget* watched, const FrmMain& window) : m_window(window) {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_window.viewRunning()) ++count;
        return false;
    }

private:
    const FrmMain& m_window;
};

}  // namespace

// The real main window and a real CurlFetcher against the stand-in server;
// one download of a view fails in each way the network can fail. One window
// and one server serve the whole matrix.
class NetworkFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<CurlFetcher> m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;
    QStringList m_matrix;
    UnixSeconds m_now = 1765522800;  // 2025-12-12 15:00 China Standard Time, after the close

    QAction* action(const QString& name) { return m_window->findChild<QAction*>(name); }

    // A minute later than the last refresh, so that the view downloads its
    // panels; waits until their replies have been handled.
    void runItem(const QString& item) {
        m_now += 61;
        const int before = m_window->viewsDrawn();
        const int downloads = m_window->downloadsStarted();
        action(item)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() > before && !m_window->viewRunning(), 30000);
        QVERIFY(m_window->downloadsStarted() > downloads);
    }

    const PanelTrendRow& trendRow(int panel) { return m_window->session().results.panelTrend->at(panel); }
    const EvaluationRow& evaluationRow(int row) { return m_window->session().results.evaluation->at(row); }

    // A panel whose download worked: bars, label, scale and evaluation values.
    void verifyDrawnPanel(int panel, const QString& label) {
        QVERIFY(fallingBarPixels(m_window->panel(panel)) > 0);
        const PanelScaleRow& scale = m_window->session().results.scale[panel];
        QVERIFY(scale[0] && scale[1] && std::isfinite(*scale[0]) && *scale[0] > *scale[1] && *scale[1] > 0);
        const PanelTrendRow& trend = trendRow(panel);
        QCOMPARE(QString::fromStdString(trend.periodLabel.value_or("")), label);
        QVERIFY(trend.mainTrend && std::isfinite(*trend.mainTrend));
        QVERIFY(trend.ma60 && std::isfinite(*trend.ma60));
        QVERIFY(evaluationRow(3 * panel).value && evaluationRow(3 * panel + 2).value);
    }

private slots:
    void initTestCase() {
        m_market = std::make_unique<FakeMarketProcess>();
        m_dataDir = std::make_unique<QTemporaryDir>();
        FetchLimits limits;
        limits.totalTimeout = kTestTimeout;
        m_network = std::make_unique<CurlFetcher>(limits);
        Settings settings;
        settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = m_market->baseUrl();
        settings.directoryUrl = m_market->baseUrl();
        settings.dataDir = m_dataDir->path().toStdString();
        MainWindowDeps deps{settings, m_network.get(), &m_prompter,
                            [](const std::string& url) { return fetchRawOk(url); }};
        deps.clock = [this] { return m_now; };
        m_window = std::make_unique<FrmMain>(std::move(deps));
        m_window->resize(1400, 900);
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
        for (int panel = 0; panel < 3; ++panel) QVERIFY(fallingBarPixels(m_window->panel(panel)) > 0);
        // Every series of the matrix is stored before a fault hits it.
        runItem(QStringLiteral("munZQ0"));
        runItem(QStringLiteral("munSX0"));
    }

    void cleanupTestCase() {
        qInfo().noquote() << "Fault matrix (download × fault → outcome):\n" + m_matrix.join('\n');
        m_window.reset();
        m_market.reset();
    }

    void oneDownloadFails_data() {
        QTest::addColumn<QString>("item");   // the menu item that runs the view
        QTest::addColumn<QString>("match");  // the faulted request's path and query contain it
        QTest::addColumn<int>("panel");      // the faulted panel; every panel for a single-period view
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");  // as the status line words it
        const struct {
            const char* name;
            const char* item;
            const char* match;
            int panel;
        } downloads[] = {
            {"GPSJ 30分钟", "munSX0", "scale=30&", 0},
            {"GPSJ 60分钟", "munSX0", "scale=60&", 1},
            {"GPSJ 日线", "munSX0", ",day,", 2},
            {"HQSJ 5分钟", "munZQ0", "scale=5&", kEveryPanel},
        };
        for (const auto& d : downloads) {
            const struct {
                const char* kind;
                const char* reason;
            } faults[] = {{kDelayPastTimeout, "超时"},        {"reset", "无法连接"},
                          {"404", "服务的回答无法读取"},      {"garbage", "服务的回答无法读取"},
                          {"truncate", "服务的回答无法读取"}, {"huge", "服务的回答无法读取"}};
            for (const auto& f : faults) {
                QTest::addRow("%s × %s", d.name, f.kind)
                    << QString::fromLatin1(d.item) << QString::fromLatin1(d.match) << d.panel
                    << QString::fromLatin1(f.kind) << QString::fromUtf8(f.reason);
            }
        }
    }

    void oneDownloadFails() {
        QFETCH(QString, item);
        QFETCH(QString, match);
        QFETCH(int, panel);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const bool multiPeriod = panel != kEveryPanel;
        const QStringList labels = multiPeriod ? QStringList{QStringLiteral("30分钟"),
                                                             QStringLiteral("60分钟"), QStringLiteral("日线")}
                                               : QStringList{QStringLiteral("5分钟")};
        m_prompter.messages.clear();
        const QString tag = QString::fromUtf8(QTest::currentDataTag()).leftJustified(24);
        m_matrix << QStringLiteral("  %1 | FAILED").arg(tag);

        QVERIFY(m_market->addFault(fault.toStdString(), match.toStdString()));
        // Repaints asked for by a timer while the view loads must get through.
        PaintsDuringLoad paints(m_window->panel(0), *m_window);
        QTimer repaint;
        connect(&repaint, &QTimer::timeout, m_window.get(), [this] {
            for (int i = 0; i < 3; ++i) m_window->panel(i)->update();
        });
        repaint.start(20);
        runItem(item);
        repaint.stop();
        QVERIFY(m_market->clearFaults());

        QVERIFY2(m_prompter.messages.isEmpty(), qPrintable(m_prompter.messages.join('|')));
        if (fault == QLatin1String(kDelayPastTimeout)) QVERIFY(paints.count > 0);
        // The stored chart stays on screen, and the status line says why it is not new.
        for (int p = 0; p < 3; ++p) QVERIFY(fallingBarPixels(m_window->panel(p)) > 0);
        if (multiPeriod) {
            for (int p = 0; p < 3; ++p) verifyDrawnPanel(p, labels[p]);
            QVERIFY(evaluationRow(9).value.has_value());
            QCOMPARE(evaluationRow(9).label.value_or(""), std::string("现价"));
        }
        const QString status = m_window->statusText();
        QVERIFY2(status.startsWith(QStringLiteral("离线：显示 ")) && status.contains(reason),
                 qPrintable(status));

        // The next view, without the fault, is refreshed.
        runItem(item);
        QVERIFY(m_prompter.messages.isEmpty());
        for (int p = 0; p < 3; ++p) QVERIFY(fallingBarPixels(m_window->panel(p)) > 0);
        QVERIFY2(m_window->statusText().startsWith(QStringLiteral("已更新 ")),
                 qPrintable(m_window->statusText()));

        m_matrix.last() =
            QStringLiteral(
                "  %1 | no crash, no message, stored chart kept, \"%2\", %3 repaints during the load, "
                "next view refreshed")
                .arg(tag, status)
                .arg(paints.count);
    }
};

ZORVIK_QTEST_MAIN(NetworkFaultsTest)
#include "network_faults_test.moc"
