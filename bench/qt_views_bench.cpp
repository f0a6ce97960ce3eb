// Time of each view over all three panels with the network taken out: the
// replies are prepared beforehand, so a figure is the view's own parsing,
// MSTB and drawing into three back buffers of a realistic panel size.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <array>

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

void runView(benchmark::State& state, void (*view)(ChartSession&, ViewTarget&)) {
    CannedMarket market;
    std::array<QtSurface, 3> surfaces{QtSurface(kPanelSize, 96, 1), QtSurface(kPanelSize, 96, 1),
                                      QtSurface(kPanelSize, 96, 1)};
    ChartSession session;
    session.security = CurrentSecurity{"000001", "sh000001", "上证指数"};
    session.settings.minuteScale = 30;
    session.settings.dayScale = "day";
    session.settings.periodLabel = "30分钟";
    ViewTarget target{
        market, "http://sina", "http://qq", {&surfaces[0], &surfaces[1], &surfaces[2]}, systemShortDate};
    GPSJ(session, target);  // the evaluation table exists, as after start-up
    for (auto _ : state) {
        view(session, target);
        // Ends the painters, so the pictures are complete as the widgets blit them.
        for (const QtSurface& s : surfaces) benchmark::DoNotOptimize(s.pixmap().cacheKey());
    }
    state.SetLabel("three 1380x300 px panels");
}

BENCHMARK_CAPTURE(runView, GPSJ, GPSJ)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, ZQSX, ZQSX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, STSJ, STSJ)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, HQSJ, HQSJ)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runView, ZQTX, ZQTX)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN()
