// One redraw of a price panel into a 3840 x 700 px back buffer, and one
// crosshair update: the hair maths plus the repaint of the three panels'
// widgets, which blit their pictures and paint the hairs and value box over
// them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLocale>
#include <QWidget>
#include <array>

#include "analysis/mstb.h"
#include "app/chart_panel_widget.h"
#include "canned_market.h"
#include "chart/crosshair.h"
#include "chart/kline_drawer.h"
#include "chart/store_panel_result.h"
#include "market/minute_bars.h"
#include "qt/qt_surface.h"
#include "qt_bench_main.h"
#include "views/views.h"

namespace zorvik {
namespace {

std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

void redrawPricePanel(benchmark::State& state) {
    CannedMarket market;
    const TrendTable trend = MSTB(DATA(market, "http://sina", "sh000001", 30), 144);
    PanelSettings settings;
    settings.periodLabel = "30分钟";
    ChartResults results;
    results.panelTrend = PanelTrend{};
    results.evaluation = EvaluationTable{};
    QtSurface surface(QSize(3840, 700), 96, 1);
    const DateFormatter shortDate = systemShortDate;
    for (auto _ : state) {
        storePanelResult(results, settings.panelIndex,
                         DRAW_KXT(surface, trend, settings, ChartLayout{}, shortDate));
        benchmark::DoNotOptimize(surface.pixmap().cacheKey());
    }
    state.SetLabel("144 candles, 3840x700 px");
}
BENCHMARK(redrawPricePanel)->Unit(benchmark::kMillisecond);

// Counts the paint events the panels receive, to show each update repaints
// all three.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Panels of width x height logical pixels, stacked in one window as the main
// window holds them; the mouse sweeps across the top panel.
void crosshairUpdate(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    ChartSession session;
    session.security = CurrentSecurity{"000001", "sh000001", "上证指数"};
    QWidget window;
    window.resize(width, 3 * height);
    std::array<ChartPanelWidget*, 3> panels{};
    PaintCounter counter;
    for (int i = 0; i < 3; ++i) {
        panels[i] = new ChartPanelWidget(i, session.results.overlays[i], &window);
        panels[i]->place(QRect(0, i * height, width, height));
        panels[i]->installEventFilter(&counter);
    }
    CannedMarket market;
    ViewTarget target{market,
                      "http://sina",
                      "http://qq",
                      {&panels[0]->surface(), &panels[1]->surface(), &panels[2]->surface()},
                      systemShortDate};
    GPSJ(session, target);
    window.show();
    QCoreApplication::processEvents();

    std::array<PanelOuterSize, 3> sizes;
    for (int i = 0; i < 3; ++i) sizes[i] = {panels[i]->widthTwips(), panels[i]->heightTwips()};
    int step = 0;
    counter.paints = 0;
    for (auto _ : state) {
        // As ChartPanelWidget::mouseMoveEvent and FrmMain::onMouseMoved do it.
        const QPointF mouse((step * 37) % width, (step * 11) % height);
        ++step;
        const Point p = panels[0]->surface().fromPixels(mouse);
        crosshairMouseMove(session.results, 0, p.x, p.y, sizes);
        for (ChartPanelWidget* panel : panels) panel->updateOverlay();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    }
    state.counters["paints_per_update"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " px panels");
}
BENCHMARK(crosshairUpdate)->Args({1380, 300})->Args({3840, 700})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
