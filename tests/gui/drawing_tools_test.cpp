#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/chart_area.h"
#include "app/chart_panel_widget.h"
#include "app/main_window.h"
#include "barstore/bar_store.h"
#include "market/curl_fetcher.h"
#include "support/fake_market_process.h"
#include "support/qt_fixture_window.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;

namespace {

constexpr UnixSeconds kDecember11Evening = 1796976000;  // 2026-12-11 16:00 China Standard Time

// Where the pointer goes on the day panel, in its logical pixels: well
// inside the plot, whose margins are 53 pixels at the left and 73 at the right.
QPoint inPlot(const QWidget& panel, double across, double down) {
    return QPoint(static_cast<int>(60 + across * (panel.width() - 140)),
                  static_cast<int>(down * panel.height()));
}

}  // namespace

// The real main window on its data folder: a segment drawn with the mouse on
// the day panel, moved, the move undone and redone, deleted and the delete
// undone, and what is left shown again by a new window on the same folder.
class DrawingToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMarketProcess> m_market;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    CurlFetcher m_network;
    RecordingPrompter m_prompter;
    std::unique_ptr<FrmMain> m_window;

    QAction* action(const QString& name) { return m_window->findChild<QAction*>(name); }
    ChartPanelWidget* dayPanel() const { return m_window->panel(kDayPanel); }
    const std::vector<Drawing>& drawings() { return m_window->chartArea().drawingTools().drawings(); }

    void openWindow() {
        MainWindowDeps deps =
            standInDeps(m_market->baseUrl(), m_dataDir->path().toStdString(), m_network, m_prompter);
        deps.clock = [] { return kDecember11Evening; };
        m_window = shownWindow(std::move(deps), {1400, 900});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->viewsDrawn() >= 1 && !m_window->viewRunning(), 30000);
    }

    // Whether the day panel's picture holds the drawings' colour (cyan)
    // within 3 pixels of `at`.
    bool cyanNear(QPoint at) {
        const QImage picture = dayPanel()->surface().image();
        const double ratio = picture.devicePixelRatio();
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint pixel((at.x() + dx) * ratio, (at.y() + dy) * ratio);
                if (picture.valid(pixel) && picture.pixelColor(pixel) == QColor(0, 255, 255)) return true;
            }
        return false;
    }

private slots:
    void init() {
        m_market = std::make_unique<FakeMarketProcess>();
        m_dataDir = std::make_unique<QTemporaryDir>();
        openWindow();
    }
    void cleanup() {
        m_window.reset();
        m_market.reset();
    }

    void drawMoveUndoRedoDeleteAndReopen() {
        // Alt+F12 in the 快捷键 list shows the tool bar.
        QAction* toolBarKey = nullptr;
        for (QAction* item : m_window->findChildren<QAction*>())
            if (item->text() == QStringLiteral("画线工具") &&
                item->shortcut() == QKeySequence(Qt::ALT | Qt::Key_F12))
                toolBarKey = item;
        QVERIFY(toolBarKey);
        toolBarKey->trigger();
        QTRY_VERIFY(m_window->drawingToolBar()->isVisible());
        QTRY_VERIFY(dayPanel()->height() > 0);

        const QPoint from = inPlot(*dayPanel(), 0.2, 0.6);
        const QPoint to = inPlot(*dayPanel(), 0.5, 0.3);
        const QPoint middle = (from + to) / 2;
        QVERIFY(!cyanNear(middle));
        action(QStringLiteral("draw_segment"))->trigger();
        QTest::mouseClick(dayPanel(), Qt::LeftButton, Qt::NoModifier, from);
        QCOMPARE(drawings().size(), std::size_t{0});
        QTest::mouseMove(dayPanel(), to);
        QTest::mouseClick(dayPanel(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(drawings().size(), std::size_t{1});
        QVERIFY(!action(QStringLiteral("draw_segment"))->isChecked());
        const Drawing drawn = drawings().front();
        QCOMPARE(drawn.kind, DrawingKind::Segment);
        QCOMPARE(drawn.family, DrawingFamily::Adjusted);
        QCOMPARE(drawn.symbol, m_window->session().security.symbol);
        // The second point is later and higher.
        QVERIFY(drawn.points[1].time > drawn.points[0].time);
        QVERIFY(drawn.points[1].price > drawn.points[0].price);
        QVERIFY(cyanNear(middle));

        // Dragged by its middle 40 pixels right and 30 up.
        const QPoint shift(40, -30);
        QTest::mousePress(dayPanel(), Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseMove(dayPanel(), middle + shift / 2);
        QTest::mouseMove(dayPanel(), middle + shift);
        QTest::mouseRelease(dayPanel(), Qt::LeftButton, Qt::NoModifier, middle + shift);
        QCOMPARE(drawings().size(), std::size_t{1});
        const Drawing moved = drawings().front();
        QCOMPARE(moved.id, drawn.id);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(moved.points[i].time > drawn.points[i].time);
            QVERIFY(moved.points[i].price > drawn.points[i].price);
        }
        QVERIFY(cyanNear(middle + shift));
        QVERIFY(!cyanNear(middle));

        action(QStringLiteral("munHXUndo"))->trigger();
        QCOMPARE(drawings().front().points, drawn.points);
        QVERIFY(cyanNear(middle));
        action(QStringLiteral("munHXRedo"))->trigger();
        QCOMPARE(drawings().front().points, moved.points);

        // Delete removes the drawing selected by the drag; undone, it is back.
        action(QStringLiteral("munHXDel"))->trigger();
        QCOMPARE(drawings().size(), std::size_t{0});
        QVERIFY(!cyanNear(middle + shift));
        action(QStringLiteral("munHXUndo"))->trigger();
        QCOMPARE(drawings().size(), std::size_t{1});

        // Esc ends a stroke under way: nothing is drawn, the tool is dropped.
        action(QStringLiteral("draw_level"))->trigger();
        action(QStringLiteral("draw_segment"))->trigger();
        QTest::mouseClick(dayPanel(), Qt::LeftButton, Qt::NoModifier, inPlot(*dayPanel(), 0.7, 0.5));
        dayPanel()->setFocus();
        QTest::keyClick(dayPanel(), Qt::Key_Escape);
        QTest::mouseClick(dayPanel(), Qt::LeftButton, Qt::NoModifier, inPlot(*dayPanel(), 0.8, 0.5));
        QCOMPARE(drawings().size(), std::size_t{1});
        QVERIFY(!action(QStringLiteral("draw_segment"))->isChecked());

        // A new window on the same folder shows what was left: the moved segment.
        const std::vector<Drawing> left = drawings();
        m_window.reset();
        openWindow();
        QCOMPARE(drawings(), left);
        QCOMPARE(drawings().front().points, moved.points);
        QVERIFY(cyanNear(middle + shift));
    }
};

ZORVIK_QTEST_MAIN(DrawingToolsTest)
#include "drawing_tools_test.moc"
