// Time of each view over all three panels as the window shows it from the
// bars it keeps: the plan's results cleared, then each panel job's kept bars
// through MSTB and the drawers into three back buffers of a realistic panel
// size. The bars are read from the captured replies before the timing starts,
// so the network and the parsing stay out.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <array>
#include <vector>

#include "canned_market.h"
#include "qt/qt_surface.h"
#include "qt_bench_main.h"
#include "views/views.h"

namespace zorvik {
namespace {

constexpr QSize kPanelSize(1380, 300);  // logical pixels: a maximised window on a full-HD screen

std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

// The bars the window keeps for each job of `plan`.
std::vector<BarTable> keptBars(const ViewPlan& plan, const std::string& symbol, Fetcher& market) {
    std::vector<BarTable> kept;
    for (const PanelJob& job : plan.jobs)
        kept.push_back(loadPanelJob(job, symbol, market, "http://sina", "http://qq"));
    return kept;
}

// As the window draws a view: beginView, then every job from its kept bars.
void drawPlan(ChartSession& session, const ViewPlan& plan, const std::vector<BarTable>& kept,
              const std::array<Surface*, 3>& panels) {
    beginView(session, plan);
    for (std::size_t j = 0; j < plan.jobs.size(); ++j)
        drawPanelJob(session, plan, plan.jobs[j], kept[j], panels, systemShortDate);
}

void runView(benchmark::State& state, ViewPlan (*makePlan)(const PanelSettings&)) {
    CannedMarket market;
    std::array<QtSurface, 3> surfaces{QtSurface(kPanelSize, 96, 1), QtSurface(kPanelSize, 96, 1),
                                      QtSurface(kPanelSize, 96, 1)};
    const std::array<Surface*, 3> panels{&surfaces[0], &surfaces[1], &surfaces[2]};
    ChartSession session;
    session.security = CurrentSecurity{"000001", "sh000001", "上证指数"};
    session.settings.minuteScale = 30;
    session.settings.dayScale = "day";
    session.settings.periodLabel = "30分钟";
    // The evaluation table exists, as after start-up.
    const ViewPlan startUp = planGPSJ();
    drawPlan(session, startUp, keptBars(startUp, session.security.symbol, market), panels);
    const ViewPlan plan = makePlan(session.settings);
    const std::vector<BarTable> kept = keptBars(plan, session.security.symbol, market);
    for (auto _ : state) {
        drawPlan(session, plan, kept, panels);
        // Ends the painters, so the pictures are complete as the widgets blit them.
        for (QtSurface& s : surfaces) benchmark::DoNotOptimize(s.image().cacheKey());
    }
    state.SetLabel("three 1380x300 px panels");
}

BENCHMARK_CAPTURE(runView, GPSJ, [](const PanelSettings&) {
    return planGPSJ();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, ZQSX, [](const PanelSettings&) {
    return planZQSX();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, STSJ, [](const PanelSettings&) {
    return planSTSJ();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, HQSJ, planHQSJ)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, ZQTX, planZQTX)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
