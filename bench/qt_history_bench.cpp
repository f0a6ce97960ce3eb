// A zoom or scroll step of a panel onto a long series: the step itself, the
// trend rows of the new span copied from the series' kept values, and three
// price panels redrawn into 3840 x 700 px back buffers, one showing 2,000 bars.
// Also the memory the process holds with three panels of 5,000 bars each, and
// the same steps with 200 drawings of the security on every panel.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDate>
#include <QLocale>
#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/series_trend.h"
#include "chart/kline_drawer.h"
#include "chart/panel_span.h"
#include "drawings/drawing_drawer.h"
#include "drawings/drawing_kind.h"
#include "history_bar_set.h"
#include "qt/qt_surface.h"
#include "qt_bench_main.h"
#include "views/views.h"

namespace zorvik {
namespace {

std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::vector<DateTime> datesOf(const BarTable& bars) {
    std::vector<DateTime> dates;
    for (const Bar& bar : bars.rows) dates.push_back(*bar.date);
    return dates;
}

// Three panels onto series of 5,000 day bars each; panel 0 shows 2,000 bars.
struct HistoryPanels {
    std::array<SeriesTrend, 3> trends;
    std::array<std::vector<DateTime>, 3> dates;
    std::array<PanelSpan, 3> spans{PanelSpan(1999), PanelSpan(144), PanelSpan(144)};
    std::array<std::unique_ptr<QtSurface>, 3> surfaces;

    HistoryPanels() {
        for (int p = 0; p < 3; ++p) {
            trends[p] = SeriesTrend(historyBars(5000, 10 + p, 20.0 + 10.0 * p));
            dates[p] = datesOf(trends[p].bars());
            surfaces[p] = std::make_unique<QtSurface>(QSize(3840, 700), 96, 1);
        }
    }

    void drawAll() {
        for (int p = 0; p < 3; ++p) {
            PanelSettings settings;
            settings.panelIndex = p;
            settings.barsShown = spans[p].barsShown();
            settings.periodLabel = "日线";
            const SpanRows rows = spans[p].rows(dates[p]);
            benchmark::DoNotOptimize(DRAW_KXT(*surfaces[p], trends[p].shown(rows.newest, settings.barsShown),
                                              settings, ChartLayout{}, systemShortDate));
        }
    }
};

// `count` drawings spread over the series stamped `dates`, every kind in
// turn, each spanning 40 bars around a price of 20 to 30.
std::vector<Drawing> spreadDrawings(const std::vector<DateTime>& dates, int count) {
    std::vector<Drawing> drawings;
    const int bars = static_cast<int>(dates.size());
    for (int i = 0; i < count; ++i) {
        Drawing drawing;
        drawing.id = i + 1;
        drawing.symbol = "sh600000";
        drawing.kind = kAllDrawingKinds[i % std::size(kAllDrawingKinds)];
        drawing.text = "注";
        const int start = (i * 37) % (bars - 60);
        for (int p = 0; p < pointCount(drawing.kind); ++p)
            drawing.points.push_back(
                {dates[static_cast<std::size_t>(start + 20 * p)], 20.0 + (i % 10) + p, std::nullopt});
        drawings.push_back(std::move(drawing));
    }
    return drawings;
}

// The drawings pass of a redraw, as the window runs it after the drawers:
// each panel's mapping from its stretch and scale, then every drawing.
void drawDrawingsOnPanels(HistoryPanels& panels, const std::vector<Drawing>& drawings,
                          const ChartSession& session) {
    for (int p = 0; p < 3; ++p) {
        const auto& shown = session.shown[static_cast<std::size_t>(p)];
        if (!shown) continue;
        const int leftEnd = panels.spans[p].rows(panels.dates[p]).newest - panels.spans[p].barsShown();
        const PlotMapping mapping{TimeAxis(panels.dates[p], -leftEnd, {PeriodKind::Day, 0}), shown->barStep,
                                  session.results.scale[static_cast<std::size_t>(p)], shown->frame.plotWidth};
        drawDrawings(*panels.surfaces[p], drawings, mapping, std::nullopt, false);
    }
}

// The three panels of the day/week/month view drawn from their stretches, as
// the window draws them.
void drawStretches(HistoryPanels& panels, ChartSession& session, const ViewPlan& plan) {
    const std::array<Surface*, 3> surfaces{panels.surfaces[0].get(), panels.surfaces[1].get(),
                                           panels.surfaces[2].get()};
    beginView(session, plan);
    for (int p = 0; p < 3; ++p)
        drawPanelStretch(session, plan, plan.jobs[p], panels.trends[p],
                         panels.spans[p].rows(panels.dates[p]).newest, panels.spans[p].barsShown(), surfaces,
                         systemShortDate);
}

void scrollStepThreePanels(benchmark::State& state) {
    HistoryPanels panels;
    panels.spans[0].scrollBy(panels.dates[0], -1000);
    int direction = -1;
    for (auto _ : state) {
        panels.spans[0].scrollBy(panels.dates[0], direction);
        direction = -direction;
        panels.drawAll();
    }
    state.SetLabel("one bar, 3 panels 3840x700, 2000 + 145 + 145 bars");
}
BENCHMARK(scrollStepThreePanels)->Unit(benchmark::kMillisecond);

void zoomStepThreePanels(benchmark::State& state) {
    HistoryPanels panels;
    panels.spans[0] = PanelSpan(1599);
    panels.spans[0].scrollBy(panels.dates[0], -1000);
    bool out = true;
    for (auto _ : state) {
        // 1599 x 1.25 = 1999 and back: the panel shows 2,000 bars every other step.
        const int anchor = panels.spans[0].rows(panels.dates[0]).newest - 500;
        if (out) {
            panels.spans[0].zoomOut(panels.dates[0], anchor, 3840);
        } else {
            panels.spans[0].zoomIn(panels.dates[0], anchor);
        }
        out = !out;
        panels.drawAll();
    }
    state.SetLabel("1600 <-> 2000 bars, 3 panels 3840x700");
}
BENCHMARK(zoomStepThreePanels)->Unit(benchmark::kMillisecond);

// The same scroll step as the window takes it: the three panels of the
// day/week/month view drawn from their stretches with the session's results,
// the shown bars for the crosshair and the evaluation kept on the newest bar.
void windowScrollStepThreePanels(benchmark::State& state) {
    HistoryPanels panels;
    const std::vector<Drawing> drawings = spreadDrawings(panels.dates[0], static_cast<int>(state.range(0)));
    const ViewPlan plan = planZQSX();
    ChartSession session;
    panels.spans[0].scrollBy(panels.dates[0], -1000);
    int direction = -1;
    for (auto _ : state) {
        panels.spans[0].scrollBy(panels.dates[0], direction);
        direction = -direction;
        drawStretches(panels, session, plan);
        drawDrawingsOnPanels(panels, drawings, session);
        benchmark::DoNotOptimize(session.results);
    }
    state.SetLabel("drawPanelStretch, 3 panels 3840x700, 2000 + 145 + 145 bars, " +
                   std::to_string(drawings.size()) + " drawings");
}
BENCHMARK(windowScrollStepThreePanels)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

// The same as a zoom step: 1600 <-> 2000 bars on the first panel.
void windowZoomStepThreePanels(benchmark::State& state) {
    HistoryPanels panels;
    const std::vector<Drawing> drawings = spreadDrawings(panels.dates[0], static_cast<int>(state.range(0)));
    const ViewPlan plan = planZQSX();
    ChartSession session;
    panels.spans[0] = PanelSpan(1599);
    panels.spans[0].scrollBy(panels.dates[0], -1000);
    bool out = true;
    for (auto _ : state) {
        const int anchor = panels.spans[0].rows(panels.dates[0]).newest - 500;
        if (out) {
            panels.spans[0].zoomOut(panels.dates[0], anchor, 3840);
        } else {
            panels.spans[0].zoomIn(panels.dates[0], anchor);
        }
        out = !out;
        drawStretches(panels, session, plan);
        drawDrawingsOnPanels(panels, drawings, session);
        benchmark::DoNotOptimize(session.results);
    }
    state.SetLabel("1600 <-> 2000 bars, 3 panels 3840x700, " + std::to_string(drawings.size()) + " drawings");
}
BENCHMARK(windowZoomStepThreePanels)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

// The drawings pass alone: 200 drawings on three panels of the last step.
void drawingsPassThreePanels(benchmark::State& state) {
    HistoryPanels panels;
    const std::vector<Drawing> drawings = spreadDrawings(panels.dates[0], 200);
    const ViewPlan plan = planZQSX();
    ChartSession session;
    drawStretches(panels, session, plan);
    for (auto _ : state) drawDrawingsOnPanels(panels, drawings, session);
    state.SetLabel("200 drawings, 3 panels 3840x700");
}
BENCHMARK(drawingsPassThreePanels)->Unit(benchmark::kMillisecond);

// Where a step's time goes: one price panel of 2,000 or 145 bars alone.
void redrawOnePanel(benchmark::State& state) {
    HistoryPanels panels;
    const int barsShown = static_cast<int>(state.range(0));
    PanelSettings settings;
    settings.barsShown = barsShown;
    settings.periodLabel = "日线";
    const TrendTable shown = panels.trends[0].shown(4999, barsShown);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DRAW_KXT(*panels.surfaces[0], shown, settings, ChartLayout{}, systemShortDate));
    }
    state.SetLabel(std::to_string(barsShown + 1) + " bars, 3840x700");
}
BENCHMARK(redrawOnePanel)->Arg(1999)->Arg(144)->Unit(benchmark::kMillisecond);

void memoryOfThreeLongPanels(benchmark::State& state) {
    const double before = residentMiB();
    double held = 0.0;
    for (auto _ : state) {
        HistoryPanels panels;
        for (auto& span : panels.spans) span = PanelSpan(1999);
        panels.drawAll();
        held = residentMiB();
        benchmark::DoNotOptimize(panels.trends[2].bars().rows.size());
    }
    state.counters["process_MiB"] = held;
    state.counters["added_MiB"] = held - before;
    state.SetLabel("3 series of 5000 bars with their trends and 3 back buffers 3840x700");
}
BENCHMARK(memoryOfThreeLongPanels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
