// One redraw of a price panel into a 3840 x 700 px back buffer, and one
// crosshair update by the mouse or by a key: the hair maths plus the repaint
// of the three panels' widgets, which blit their pictures and paint the hairs,
// value box and info boxes over them.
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
#include "chart/bar_reading.h"
#include "chart/bar_slots.h"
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
        benchmark::DoNotOptimize(surface.image().cacheKey());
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
// window holds them, showing the GPSJ view.
struct BenchPanels {
    ChartSession session;
    QWidget window;
    std::array<ChartPanelWidget*, 3> panels{};
    PaintCounter counter;
    CannedMarket market;
    std::array<PanelOuterSize, 3> sizes{};

    BenchPanels(int width, int height) {
        session.security = CurrentSecurity{"000001", "sh000001", "上证指数"};
        window.resize(width, 3 * height);
        for (int i = 0; i < 3; ++i) {
            panels[i] = new ChartPanelWidget(i, session.results.overlays[i], &window);
            panels[i]->place(QRect(0, i * height, width, height));
            panels[i]->installEventFilter(&counter);
        }
        // The start-up view, drawn as the window draws it from the bars it keeps.
        const ViewPlan plan = planGPSJ();
        beginView(session, plan);
        for (const PanelJob& job : plan.jobs) {
            drawPanelJob(session, plan, job,
                         loadPanelJob(job, session.security.symbol, market, "http://sina", "http://qq"),
                         {&panels[0]->surface(), &panels[1]->surface(), &panels[2]->surface()},
                         systemShortDate);
        }
        window.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < 3; ++i) sizes[i] = {panels[i]->widthTwips(), panels[i]->heightTwips()};
        counter.paints = 0;
    }

    // As FrmMain does it after the hair maths: the overlays repainted at once.
    void repaint() {
        for (ChartPanelWidget* panel : panels) panel->updateOverlay();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    }
};

// The mouse sweeps across the plot of the top panel: every update moves the
// hairs and shows an info box in each of the three panels.
void crosshairUpdate(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    BenchPanels bench(width, height);
    int step = 0;
    for (auto _ : state) {
        // As ChartPanelWidget::mouseMoveEvent and FrmMain::onMouseMoved do it.
        const QPointF mouse(width / 10 + (step * 37) % (width / 2), (step * 11) % height);
        ++step;
        const Point p = bench.panels[0]->surface().fromPixels(mouse);
        crosshairMouseMove(bench.session.results, 0, p.x, p.y, bench.sizes);
        showBarsAt(bench.session.results, bench.session.shown, 0, p.x, false);
        bench.repaint();
    }
    int boxes = 0;
    for (const PanelOverlay& overlay : bench.session.results.overlays) boxes += overlay.info.visible;
    state.counters["info_boxes"] = boxes;
    state.counters["paints_per_update"] =
        benchmark::Counter(bench.counter.paints, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " px panels");
}
BENCHMARK(crosshairUpdate)->Args({1380, 300})->Args({3840, 700})->Unit(benchmark::kMillisecond);

// A → key step in the top panel, as FrmMain::showChosenRow does it, with the
// hairs linked by time: the bar's slot, its close, and the three boxes.
void crosshairKeyStep(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    BenchPanels bench(width, height);
    const std::optional<BarRows> rows = bench.session.shown[0]->rows;
    std::optional<int> row;
    for (auto _ : state) {
        row =
            row && *row == rows->last ? stepped(row, BarKey::Home, rows) : stepped(row, BarKey::Right, rows);
        const std::optional<KeyedHair> hair = hairAtRow(bench.session.results, bench.session.shown, 0, *row);
        crosshairMouseMove(bench.session.results, 0, hair->x, hair->y.value_or(0), bench.sizes);
        showBarsAt(bench.session.results, bench.session.shown, 0, hair->x, true);
        bench.repaint();
    }
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " px panels");
}
BENCHMARK(crosshairKeyStep)->Args({3840, 700})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
