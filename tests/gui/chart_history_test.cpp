#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "app/chart_area.h"
#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "market/curl_fetcher.h"
#include "market/older_page.h"
#include "support/fake_market_process.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;

namespace {

constexpr UnixSeconds kDecember11Morning = 1796954400;  // 2026-12-11 10:00 China Standard Time
constexpr UnixSeconds kAfterAddedBars = 1797264000;     // 2026-12-15 00:00 China Standard Time

}  // namespace

// The real main window against the stand-in's long day series of sh000001
// (6000 weekdays up to Friday 2026-12-11): the keys, a drag and refreshes
// move each panel over the whole stored series, and older pages are asked
// for as a panel nears the oldest stored bar.
class ChartHistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;
    UnixSeconds m_now = kDecember11Morning;

    ChartPanelWidget* panel(int p) const { return m_window->panel(p); }
    const ShownBars& shown(int p) const { return *m_window->session().shown[static_cast<std::size_t>(p)]; }
    int rowsShown(int p) const { return static_cast<int>(shown(p).table.rows.size()); }

    QString dateOfRow(int p, std::size_t row) const {
        const auto& date = shown(p).table.rows[row].date;
        if (!date) return QStringLiteral("none");
        QString text = QString::fromStdString(serviceDateText(*date));
        if (date->hour != 0 || date->minute != 0)
            text += QStringLiteral(" %1:%2")
                        .arg(date->hour, 2, 10, QChar('0'))
                        .arg(date->minute, 2, 10, QChar('0'));
        return text;
    }
    QString newestShown(int p) const { return dateOfRow(p, shown(p).table.rows.size() - 1); }
    QString oldestShown(int p) const { return dateOfRow(p, 0); }
    // The first line of panel p's info box: the date of the bar the hair reads.
    QString infoDate(int p) const {
        const InfoBox& info = m_window->session().results.overlays[static_cast<std::size_t>(p)].info;
        return info.visible ? QString::fromStdString(info.lines.front().text) : QString();
    }

    void press(int p, Qt::Key key) {
        panel(p)->setFocus();
        QTest::keyClick(panel(p), key);
    }

    // Makes panel p the one the keys read, with no hair on it.
    void activate(int p) {
        // Two moves: a move to where the pointer already is sends no event.
        QTest::mouseMove(panel(p), panel(p)->rect().center() - QPoint(10, 10));
        QTest::mouseMove(panel(p), panel(p)->rect().center());
        press(p, Qt::Key_Escape);
    }

    // A page of older bars, when one was asked for, has come and been drawn.
    void waitForPages() {
        QTRY_VERIFY_WITH_TIMEOUT(panel(kDayPanel)->edgeNotice().isEmpty() && !m_window->viewRunning(), 30000);
    }

    // From the oldest shown bar, ← twice: the day panel ends at 2026-12-09,
    // the hair on its oldest shown bar.
    void scrollDayPanelTwoBarsBack() {
        activate(kDayPanel);
        press(kDayPanel, Qt::Key_Home);
        press(kDayPanel, Qt::Key_Left);
        press(kDayPanel, Qt::Key_Left);
    }

    int draws() const { return m_window->findChild<ChartArea*>()->draws(); }

    // Panel p's plot width, in device pixels, as its last draw laid it out.
    int plotPixels(int p) const {
        return static_cast<int>(panel(p)->surface().twipsScale().exactPixels({shown(p).frame.plotWidth}) *
                                panel(p)->devicePixelRatioF());
    }

    // Resizes the window and waits for the layout pass to draw the panels at the new size.
    void resizeTo(QSize size) {
        const QSize before = panel(kDayPanel)->size();
        m_window->resize(size);
        QTRY_VERIFY_WITH_TIMEOUT(panel(kDayPanel)->size() != before, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(panel(kDayPanel)->widthTwips() - m_window->session().layout.leftMargin -
                                         m_window->session().layout.rightMargin ==
                                     shown(kDayPanel).frame.plotWidth,
                                 30000);
        waitForPages();
    }

    void turnWheel(int p, QPoint at, int notches, Qt::MouseButtons buttons = Qt::NoButton) {
        QWheelEvent wheel(QPointF(at), QPointF(panel(p)->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel(p), &wheel);
    }

    void trigger(const char* name) {
        QAction* item = m_window->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(item);
        item->trigger();
    }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>(std::vector<std::string>{"--long", "sh000001"});
        m_dataDir = std::make_unique<QTemporaryDir>();
        m_now = kDecember11Morning;
        MainWindowDeps deps =
            standInDeps(m_market->baseUrl(), m_dataDir->path().toStdString(), m_network, m_prompter);
        deps.clock = [this] { return m_now; };
        // The bars the tests add after the stand-in's last day have happened
        // by then: the store refuses bars dated later than now.
        deps.storeOptions.clock = [] {
            return std::chrono::sys_seconds{std::chrono::seconds{kAfterAddedBars}};
        };
        deps.autoRefreshTickMs = 10;
        m_window = shownWindow(std::move(deps), {1600, 900});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
        // The start-up view: 30 and 60 minutes and day, each at its newest 145 bars.
        QCOMPARE(rowsShown(kDayPanel), 145);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
        QCOMPARE(oldestShown(kDayPanel), QStringLiteral("2026-05-25"));
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    // ↑ shows a fifth fewer bars down to 21, ↓ a quarter more, both at the newest bar.
    void upAndDownZoomTheActivePanel() {
        activate(kDayPanel);
        const QList<int> fewer{116, 93, 75, 60, 48, 39, 31, 25, 21, 21};
        for (int rows : fewer) {
            press(kDayPanel, Qt::Key_Up);
            QCOMPARE(rowsShown(kDayPanel), rows);
            QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
        }
        QCOMPARE(oldestShown(kDayPanel), QStringLiteral("2026-11-13"));
        // The other panels keep their own windows.
        QCOMPARE(rowsShown(0), 145);
        QCOMPARE(rowsShown(1), 145);
        for (int rows : {26, 32, 40}) {
            press(kDayPanel, Qt::Key_Down);
            QCOMPARE(rowsShown(kDayPanel), rows);
        }
        // A view chosen again from the menu starts at its default.
        trigger("munSX0");
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->viewRunning(), 30000);
        QCOMPARE(rowsShown(kDayPanel), 145);
    }

    // The wheel zooms as ↑ and ↓ do, keeping the bar under the pointer under it.
    void theWheelZoomsAroundTheBarUnderThePointer() {
        ChartPanelWidget* day = panel(kDayPanel);
        const QPoint at(day->width() / 2, day->height() / 2);
        QTest::mouseMove(day, at - QPoint(10, 10));
        QTest::mouseMove(day, at);
        const QString under = infoDate(kDayPanel);
        QVERIFY(!under.isEmpty());
        // A turn of several notches takes as many steps and is drawn once.
        const QList<std::pair<int, int>> steps{{1, 116}, {1, 93}, {-1, 116}, {-1, 145}, {3, 75}};
        for (const auto& [notches, rows] : steps) {
            const int drawsBefore = draws();
            turnWheel(kDayPanel, at, notches);
            QCOMPARE(rowsShown(kDayPanel), rows);
            QCOMPARE(infoDate(kDayPanel), under);
            QCOMPARE(draws(), drawsBefore + 1);
        }
    }

    // With 时间联动 on, a zoom that moves the newest shown bar takes the other panels along.
    void timeLinkedPanelsFollowAZoom() {
        trigger("munSJLD");
        scrollDayPanelTwoBarsBack();
        QCOMPARE(newestShown(0), QStringLiteral("2026-12-09 15:00"));
        // ↓ keeps the chosen oldest shown bar at the left end: 181 bars from
        // it reach past the newest bar, so the span ends there.
        press(kDayPanel, Qt::Key_Down);
        QCOMPARE(rowsShown(kDayPanel), 181);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
        QCOMPARE(newestShown(0), QStringLiteral("2026-12-11 15:00"));
        QCOMPARE(newestShown(1), QStringLiteral("2026-12-11 15:00"));
    }

    // Zoomed out towards the oldest of the 320 bars a refresh stored, the
    // panel asks for a year of older day bars at a time and shows them.
    void zoomingOutNearTheOldestBarPagesOlderBarsIn() {
        // The first page (the year up to 2025-09-22, the oldest of the 320) comes a second late.
        QVERIFY(m_market->addFault("delay1", "sh000001,day,2024-09-23,2025-09-22", 1));
        activate(kDayPanel);
        const QList<std::pair<int, const char*>> steps{{181, "2026-04-03"},
                                                       {226, "2026-01-30"},
                                                       {282, "2025-11-13"},
                                                       {352, "2025-08-07"},
                                                       {440, "2025-04-07"}};
        for (const auto& [rows, oldest] : steps) {
            press(kDayPanel, Qt::Key_Down);
            // 181 bars reach within one screen of the oldest of the 320: the
            // page is on its way, held back by the stand-in, and said so.
            if (rows == 181)
                QTRY_COMPARE_WITH_TIMEOUT(panel(kDayPanel)->edgeNotice(),
                                          QStringLiteral("正在载入更早的K线…"), 30000);
            waitForPages();
            QCOMPARE(rowsShown(kDayPanel), rows);
            QCOMPARE(oldestShown(kDayPanel), QString::fromLatin1(oldest));
            QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
        }
    }

    // A page that fails is said at the panel's edge and asked again once the
    // clock has passed the pause after it, with no other step from the user.
    void aFailedPageIsSaidAndAskedAgainAfterAPause() {
        QVERIFY(m_market->addFault("reset", "sh000001,day,2024-09-23,2025-09-22", 1));
        activate(kDayPanel);
        press(kDayPanel, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(panel(kDayPanel)->edgeNotice(),
                                  QStringLiteral("更早的K线载入失败（无法连接），稍后重试"), 30000);
        QCOMPARE(m_market->faultsTaken(), std::optional<int>(1));
        m_now += 5;
        waitForPages();
        // The page joined: zoomed out, the panel shows bars older than the first 320.
        for (int i = 0; i < 4; ++i) press(kDayPanel, Qt::Key_Down);
        waitForPages();
        QCOMPARE(rowsShown(kDayPanel), 440);
        QCOMPARE(oldestShown(kDayPanel), QStringLiteral("2025-04-07"));
    }

    // ← on the oldest shown bar scrolls one bar back each time (as a held
    // key repeats it), End on the newest shown bar returns to the newest.
    void leftAtTheOldestShownBarScrollsAndEndReturns() {
        activate(kDayPanel);
        press(kDayPanel, Qt::Key_Home);
        QCOMPARE(infoDate(kDayPanel).left(10), QStringLiteral("2026-05-25"));
        const QStringList newest{"2026-12-10", "2026-12-09", "2026-12-08", "2026-12-07", "2026-12-04"};
        const QStringList oldest{"2026-05-22", "2026-05-21", "2026-05-20", "2026-05-19", "2026-05-18"};
        for (int i = 0; i < newest.size(); ++i) {
            press(kDayPanel, Qt::Key_Left);
            QCOMPARE(newestShown(kDayPanel), newest[i]);
            QCOMPARE(rowsShown(kDayPanel), 145);
            // The hair stays on the oldest shown bar, which is the bar before.
            QCOMPARE(infoDate(kDayPanel).left(10), oldest[i]);
        }
        // Without 时间联动 the other panels stay at their newest bars.
        QCOMPARE(newestShown(0), QStringLiteral("2026-12-11 15:00"));
        // End first goes to the newest shown bar, then back to the newest bar.
        press(kDayPanel, Qt::Key_End);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-04"));
        QCOMPARE(infoDate(kDayPanel).left(10), QStringLiteral("2026-12-04"));
        press(kDayPanel, Qt::Key_End);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
        QCOMPARE(infoDate(kDayPanel).left(10), QStringLiteral("2026-12-11"));
        // → at the newest bar has nothing newer to show.
        press(kDayPanel, Qt::Key_Right);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
    }

    // With 时间联动 on, the other panels follow a scroll to the same moment.
    void timeLinkedPanelsFollowAScroll() {
        trigger("munSJLD");
        scrollDayPanelTwoBarsBack();
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-09"));
        QCOMPARE(newestShown(0), QStringLiteral("2026-12-09 15:00"));
        QCOMPARE(newestShown(1), QStringLiteral("2026-12-09 15:00"));
        press(kDayPanel, Qt::Key_End);
        press(kDayPanel, Qt::Key_End);
        QCOMPARE(newestShown(0), QStringLiteral("2026-12-11 15:00"));
        QCOMPARE(newestShown(1), QStringLiteral("2026-12-11 15:00"));
    }

    // Dragging the plot right by N bar widths shows bars N older; left, newer.
    void aDragMovesByWholeBars() {
        ChartPanelWidget* day = panel(kDayPanel);
        const double stepPx = day->surface().twipsScale().exactPixels({shown(kDayPanel).barStep});
        const QPoint from = day->rect().center();
        QTest::mousePress(day, Qt::LeftButton, {}, from);
        QTest::mouseMove(day, from + QPoint(qRound(3 * stepPx), 0));
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-08"));
        QTest::mouseMove(day, from + QPoint(qRound(7 * stepPx), 0));
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-02"));
        QTest::mouseRelease(day, Qt::LeftButton, {}, from + QPoint(qRound(7 * stepPx), 0));
        QTest::mousePress(day, Qt::LeftButton, {}, from);
        QTest::mouseMove(day, from - QPoint(qRound(2 * stepPx), 0));
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-04"));
        QTest::mouseRelease(day, Qt::LeftButton, {}, from - QPoint(qRound(2 * stepPx), 0));
        QCOMPARE(rowsShown(kDayPanel), 145);
    }

    // A wheel turn in the middle of a drag stays: the drag goes on from the
    // zoomed span, by the zoomed bar width.
    void aWheelTurnDuringADragStays() {
        ChartPanelWidget* day = panel(kDayPanel);
        const double stepPx = day->surface().twipsScale().exactPixels({shown(kDayPanel).barStep});
        const QPoint from = day->rect().center();
        QTest::mousePress(day, Qt::LeftButton, {}, from);
        const QPoint moved = from + QPoint(qRound(3 * stepPx), 0);
        QTest::mouseMove(day, moved);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-08"));
        turnWheel(kDayPanel, moved, 1, Qt::LeftButton);
        QCOMPARE(rowsShown(kDayPanel), 116);
        const QString newest = newestShown(kDayPanel);
        const QString twoOlder = dateOfRow(kDayPanel, 113);
        // A move of less than half a bar changes nothing.
        QTest::mouseMove(day, moved + QPoint(1, 0));
        QCOMPARE(rowsShown(kDayPanel), 116);
        QCOMPARE(newestShown(kDayPanel), newest);
        const double zoomedPx = day->surface().twipsScale().exactPixels({shown(kDayPanel).barStep});
        QTest::mouseMove(day, moved + QPoint(qRound(2 * zoomedPx), 0));
        QCOMPARE(rowsShown(kDayPanel), 116);
        QCOMPARE(newestShown(kDayPanel), twoOlder);
        QTest::mouseRelease(day, Qt::LeftButton, {}, moved + QPoint(qRound(2 * zoomedPx), 0));
    }

    // Zoomed out as far as a 3840-pixel window allows, then made narrower,
    // a panel holds one bar per 2 pixels of its new plot again.
    void aResizeAppliesTheZoomLimitAgain() {
        resizeTo({3840, 900});
        activate(kDayPanel);
        const int wideLimit = plotPixels(kDayPanel) / 2;
        for (int i = 0; i < 60 && rowsShown(kDayPanel) < wideLimit; ++i) {
            press(kDayPanel, Qt::Key_Down);
            waitForPages();
        }
        QCOMPARE(rowsShown(kDayPanel), wideLimit);
        resizeTo({1600, 900});
        const int limit = plotPixels(kDayPanel) / 2;
        QVERIFY(limit < wideLimit);
        QCOMPARE(rowsShown(kDayPanel), limit);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-11"));
        // ↑ and ↓ zoom from there: a fifth fewer, then back to the limit.
        activate(kDayPanel);
        press(kDayPanel, Qt::Key_Up);
        QCOMPARE(rowsShown(kDayPanel), static_cast<int>(std::lround((limit - 1) / 1.25)) + 1);
        press(kDayPanel, Qt::Key_Down);
        QCOMPARE(rowsShown(kDayPanel), limit);
    }

    // A refresh that adds a day leaves a scrolled-back panel on its bars and
    // the chosen bar chosen; a panel at the newest bar follows it.
    void aRefreshLeavesAScrolledBackPanelOnItsBars() {
        scrollDayPanelTwoBarsBack();
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-09"));
        QCOMPARE(infoDate(kDayPanel).left(10), QStringLiteral("2026-05-21"));
        QVERIFY(m_market->appendBars("sh000001", "day", 1));
        QVERIFY(m_market->appendBars("sh000001", "30m", 8));
        const int downloads = m_window->downloadsStarted();
        m_now += 60;
        QTRY_VERIFY_WITH_TIMEOUT(m_window->downloadsStarted() >= downloads + 3 && !m_window->viewRunning(),
                                 30000);
        QTRY_COMPARE_WITH_TIMEOUT(newestShown(0), QStringLiteral("2026-12-14 15:00"), 30000);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-09"));
        QCOMPARE(oldestShown(kDayPanel), QStringLiteral("2026-05-21"));
        QCOMPARE(infoDate(kDayPanel).left(10), QStringLiteral("2026-05-21"));
        press(kDayPanel, Qt::Key_End);
        press(kDayPanel, Qt::Key_End);
        QCOMPARE(newestShown(kDayPanel), QStringLiteral("2026-12-14"));
    }
};

ZORVIK_QTEST_MAIN(ChartHistoryTest)
#include "chart_history_test.moc"
