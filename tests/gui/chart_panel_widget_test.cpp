#include "app/chart_panel_widget.h"

#include <QScreen>
#include <QtTest>
#include <array>
#include <memory>
#include <optional>

#include "analysis/mstb.h"
#include "chart/crosshair.h"
#include "chart/kline_drawer.h"
#include "chart/store_panel_result.h"
#include "market/day_bars.h"
#include "qt/qt_surface.h"
#include "support/fixture_file.h"
#include "support/qt_test_main.h"

using namespace zorvik;

namespace {

const QColor kDesignHair(255, 255, 255);  // the hair as the window's design lays it out
const QColor kMovedHair(192, 192, 192);   // the hair once the mouse has moved

// Twips to logical pixels at the offscreen 96 dpi.
int px(double twips) {
    return static_cast<int>(std::lround(twips * 96 / 1440.0));
}

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Three chart panels of kWidth x kHeight logical pixels stacked in one window,
// over one ChartResults, as the main window holds them.
struct ThreePanels {
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 300;

    ChartResults results;
    QWidget window;
    std::array<ChartPanelWidget*, 3> panels{};

    ThreePanels() {
        results.panelTrend = PanelTrend{};
        results.evaluation = EvaluationTable{};
        window.resize(kWidth, 3 * kHeight);
        for (int i = 0; i < 3; ++i) {
            panels[i] = new ChartPanelWidget(i, results.overlays[i], &window);
            panels[i]->place(QRect(0, i * kHeight, kWidth, kHeight));
        }
    }

    // A day-bar price panel in each: the drawer sets the panel coordinate system.
    void draw() {
        for (int i = 0; i < 3; ++i) storePanelResult(results, i, drawPricePanel(panels[i]->surface(), i));
    }

    // The picture draw() gives panel `panel`.
    static PriceDrawResult drawPricePanel(Surface& surface, int panel) {
        const TrendTable trend = MSTB(parseDayBars(fixtureBytes("tencent_day_sh000001.txt")), 144);
        PanelSettings settings;
        settings.panelIndex = panel;
        return DRAW_KXT(surface, trend, settings, ChartLayout{}, [](const DateTime&) { return "d"; });
    }

    // What the screen shows of the window, as its backing store holds it.
    QImage shown() const { return rgb(window.screen()->grabWindow(window.winId()).toImage()); }

    // The mouse at a logical pixel of one panel, as FrmMain passes it on.
    void moveMouse(int panel, QPoint mouse) {
        std::array<PanelOuterSize, 3> sizes;
        for (int i = 0; i < 3; ++i) sizes[i] = {panels[i]->widthTwips(), panels[i]->heightTwips()};
        const Point p = panels[panel]->surface().fromPixels(mouse);
        crosshairMouseMove(results, panel, p.x, p.y, sizes);
        for (ChartPanelWidget* w : panels) w->updateOverlay();
    }
};

// The rows a vertical hair covers, first and last, in logical pixels.
struct HairRows {
    int from;
    int to;
};

// Checks one pixel column of a panel as shown: `hair` over `rows`, the
// panel's own picture everywhere else, except the row next to each end of the
// hair, where a line's end pixel may fall. Without rows: no hair at all.
void checkColumn(ChartPanelWidget* panel, int x, std::optional<HairRows> rows, const QColor& hair = {}) {
    const QImage shown = rgb(panel->grab().toImage());
    const QImage picture = rgb(panel->surface().image());
    for (int y = 0; y < shown.height(); ++y) {
        const QString where = QStringLiteral("panel %1 at (%2, %3)").arg(panel->index()).arg(x).arg(y);
        if (rows && y >= rows->from && y <= rows->to) {
            QVERIFY2(shown.pixelColor(x, y) == hair, qPrintable(where + QStringLiteral(": no hair")));
        } else if (!rows || y < rows->from - 1 || y > rows->to + 1) {
            QVERIFY2(shown.pixelColor(x, y) == picture.pixelColor(x, y),
                     qPrintable(where + QStringLiteral(": a hair where none belongs")));
        }
    }
}

}  // namespace

class ChartPanelWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // Before the first mouse move the vertical hair stands where the window's
    // design puts it: 4200 twips from the left edge, from the top edge down
    // 3000 twips, whether or not a drawer has set the panel coordinates.
    void startUpHairStandsAtItsDesignPlace_data() {
        QTest::addColumn<bool>("drawn");
        QTest::newRow("before the first draw") << false;
        QTest::newRow("after the first draw") << true;
    }

    void startUpHairStandsAtItsDesignPlace() {
        QFETCH(bool, drawn);
        ThreePanels three;
        if (drawn) three.draw();
        for (ChartPanelWidget* panel : three.panels) {
            checkColumn(panel, px(4200), HairRows{0, px(3000) - 1}, kDesignHair);
            // Read in panel coordinates it would stand a left margin further
            // right and rise from the bottom axis.
            checkColumn(panel, px(4200 + 800), std::nullopt);
        }
    }

    // From the first mouse move on, the hair stands at the mouse in every
    // panel and runs from the bottom axis up through the top edge.
    void firstMouseMovePlacesTheHairInPanelCoordinates() {
        ThreePanels three;
        three.draw();
        const QPoint mouse(400, 150);
        three.moveMouse(1, mouse);
        const int bottomAxis = ThreePanels::kHeight - px(300);
        for (ChartPanelWidget* panel : three.panels) {
            checkColumn(panel, mouse.x(), HairRows{0, bottomAxis - 1}, kMovedHair);
            if (panel->index() == 1) {
                // The horizontal hair runs through the mouse, across the design place.
                QCOMPARE(rgb(panel->grab().toImage()).pixelColor(px(4200), mouse.y()), kMovedHair);
            } else {
                checkColumn(panel, px(4200), std::nullopt);  // nothing stays at the design place
            }
        }
    }

    // A mouse move repaints only the strips the hairs and value box covered and
    // now cover; what the screen then shows must equal a full fresh render.
    void overlayRepaintLeavesNoStaleHairs() {
        ThreePanels three;
        three.draw();
        three.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&three.window));

        // Moves over every panel, far jumps and a move left of the panels (x < 0).
        const QPoint moves[] = {{10, 10}, {690, 290}, {350, 100}, {-20, 50}, {5, 295}, {600, 3}};
        for (int step = 0; step < 12; ++step) {
            three.moveMouse(step % 3, moves[step % std::size(moves)]);
            QCoreApplication::sendPostedEvents(&three.window, QEvent::UpdateRequest);

            const QImage fresh = rgb(three.window.grab().toImage());
            QCOMPARE(three.shown(), fresh);
        }
    }

    // The first paint puts the drawers' picture on screen without a back
    // buffer; the buffer is made after it. Both show the picture a surface
    // painting into its buffer at once draws.
    void firstViewIsPaintedBeforeTheBackBufferIsMade() {
        ThreePanels three;
        for (PanelOverlay& overlay : three.results.overlays) overlay.vertical.visible = false;
        three.draw();
        for (ChartPanelWidget* panel : three.panels) QVERIFY(!panel->surface().hasBuffer());
        three.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&three.window));
        const QImage firstView = three.shown();
        for (ChartPanelWidget* panel : three.panels) QTRY_VERIFY(panel->surface().hasBuffer());
        for (ChartPanelWidget* panel : three.panels) {
            QtSurface buffered(QSize(ThreePanels::kWidth, ThreePanels::kHeight), 96, 1);
            ThreePanels::drawPricePanel(buffered, panel->index());
            const QImage expected = rgb(buffered.image());
            QCOMPARE(firstView.copy(panel->geometry()), expected);
            QCOMPARE(rgb(panel->surface().image()), expected);
            // Painted again from the buffer.
            panel->repaint();
            QCOMPARE(three.shown().copy(panel->geometry()), expected);
        }
    }

    // A crosshair move that comes before the back buffer was made (the view
    // drawn, painted whole, the buffer still to come) makes the buffer and
    // leaves the screen as the same move does over panels with their buffers.
    void hairsMovedBeforeTheBackBufferIsMadeShowAsLater() {
        const QPoint mouse(400, 150);
        std::array<QImage, 2> screens;
        for (const bool bufferFirst : {false, true}) {
            ThreePanels three;
            three.draw();
            three.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&three.window));
            for (ChartPanelWidget* panel : three.panels) {
                if (bufferFirst) {
                    panel->surface().makeBuffer();
                } else {
                    panel->surface().deferBuffer();
                }
            }
            three.draw();
            for (ChartPanelWidget* panel : three.panels) panel->repaint();
            for (ChartPanelWidget* panel : three.panels) QCOMPARE(panel->surface().hasBuffer(), bufferFirst);

            three.moveMouse(1, mouse);
            QCoreApplication::sendPostedEvents(&three.window, QEvent::UpdateRequest);
            for (ChartPanelWidget* panel : three.panels) QVERIFY(panel->surface().hasBuffer());
            screens[bufferFirst ? 1 : 0] = three.shown();
            QCOMPARE(screens[bufferFirst ? 1 : 0], rgb(three.window.grab().toImage()));
            QCOMPARE(screens[bufferFirst ? 1 : 0].pixelColor(mouse.x(), ThreePanels::kHeight + 10),
                     kMovedHair);
        }
        QCOMPARE(screens[0], screens[1]);
    }
};

ZORVIK_QTEST_MAIN(ChartPanelWidgetTest)
#include "chart_panel_widget_test.moc"
