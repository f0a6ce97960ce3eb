#include <QScreen>
#include <QtTest>

#include <array>
#include <memory>

#include "app/chart_panel_widget.h"
#include "chart/crosshair.h"
#include "chart/kline_drawer.h"
#include "analysis/mstb.h"
#include "market/day_bars.h"
#include "support/fixture_file.h"

using namespace zorvik;

// A mouse move repaints only the strips the hairs and value box covered and
// now cover; what the screen then shows must equal a full fresh render.
class ChartPanelWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void overlayRepaintLeavesNoStaleHairs() {
        constexpr int kWidth = 700;
        constexpr int kHeight = 200;
        ChartResults results;
        results.panelTrend = PanelTrend{};
        results.evaluation = EvaluationTable{};
        QWidget window;
        window.resize(kWidth, 3 * kHeight);
        std::array<ChartPanelWidget*, 3> panels{};
        const TrendTable trend = MSTB(parseDayBars(fixtureBytes("tencent_day_sh000001.txt")), 144);
        for (int i = 0; i < 3; ++i) {
            panels[i] = new ChartPanelWidget(i, results.overlays[i], &window);
            panels[i]->place(QRect(0, i * kHeight, kWidth, kHeight));
            PanelSettings settings;
            settings.panelIndex = i;
            DRAW_KXT(panels[i]->surface(), trend, settings, ChartLayout{}, [](const DateTime&) { return "d"; },
                     results);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        std::array<PanelOuterSize, 3> sizes;
        for (int i = 0; i < 3; ++i) sizes[i] = {panels[i]->widthTwips(), panels[i]->heightTwips()};
        // Moves over every panel, far jumps and a move left of the panels (x < 0).
        const QPoint moves[] = {{10, 10}, {690, 190}, {350, 100}, {-20, 50}, {5, 195}, {600, 3}};
        for (int step = 0; step < 12; ++step) {
            const int panel = step % 3;
            const QPoint mouse = moves[step % std::size(moves)];
            const Point p = panels[panel]->surface().fromPixels(mouse);
            crosshairMouseMove(results, panel, p.x, p.y, sizes);
            for (ChartPanelWidget* w : panels) w->updateOverlay();
            QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);

            const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown, fresh);
        }
    }
};

QTEST_MAIN(ChartPanelWidgetTest)
#include "chart_panel_widget_test.moc"
