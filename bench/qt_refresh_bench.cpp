// A refresh of a long series as the window takes it: a reply of the newest
// 320 bars that changes the newest bar of a 6,000-bar day series, from the
// feed taking it (the merge into the store included) to the day panel
// redrawn at its default 145 bars into a 1600 x 330 px back buffer. Beside
// it, for reference, the same with the whole series read from the store and
// computed again, as each reply was taken before.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <string>

#include "analysis/series_trend.h"
#include "barstore/bar_store.h"
#include "chart/panel_span.h"
#include "feed/series_feed.h"
#include "history_bar_set.h"
#include "qt/qt_surface.h"
#include "qt_bench_main.h"
#include "scratch_folder.h"
#include "views/views.h"

namespace zorvik {
namespace {

constexpr int kBars = 6000;
const SeriesKey kDay{"sh600519", BarPeriod::Day};

std::string systemShortDate(const DateTime& d) {
    return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

std::vector<DateTime> datesOf(const BarTable& bars) {
    std::vector<DateTime> dates;
    for (const Bar& bar : bars.rows) dates.push_back(*bar.date);
    return dates;
}

// A store holding the series, a feed showing it, the panel drawing it.
struct RefreshedPanel {
    ScratchFolder folder;
    std::unique_ptr<BarStore> store = BarStore::open(folder.store()).store;
    SeriesFeed feed{store.get()};
    BarTable series = historyBars(kBars, 7);
    SeriesTrend trend;
    std::vector<DateTime> dates;
    QtSurface surface{QSize(1600, 330), 96, 1};
    ViewPlan plan = planZQSX();
    ChartSession session;
    UnixSeconds started = 1'797'000'000;
    int version = -1;
    int replies = 0;

    RefreshedPanel() {
        store->merge(kDay.symbol, kDay.period, series,
                     std::chrono::sys_seconds{std::chrono::seconds{started}});
        feed.showView({kDay});
    }

    // The newest 320 bars with the newest close moved up or down a cent,
    // made outside the timed part of `state`.
    BarTable nextReply(benchmark::State& state) {
        state.PauseTiming();
        BarTable reply{{series.rows.end() - 320, series.rows.end()}};
        reply.rows.back().close = *reply.rows.back().close + (++replies % 2 ? 0.01 : -0.01);
        state.ResumeTiming();
        return reply;
    }

    void draw() {
        const std::array<Surface*, 3> surfaces{&surface, &surface, &surface};
        beginView(session, plan);
        const int newest = PanelSpan(144).rows(dates).newest;
        drawPanelStretch(session, plan, plan.jobs[0], trend, newest, 144, surfaces, systemShortDate);
    }
};

void replyToPanelRedrawn(benchmark::State& state) {
    RefreshedPanel panel;
    for (auto _ : state) {
        panel.feed.takeReply(kDay, panel.nextReply(state), FetchFailure::None, ++panel.started);
        const BarTable& bars = panel.feed.bars(kDay);
        if (panel.feed.barsVersion(kDay) != panel.version) {
            panel.version = panel.feed.barsVersion(kDay);
            panel.trend.update(bars);
            std::size_t same = 0;
            while (same < panel.dates.size() && same < bars.rows.size() &&
                   panel.dates[same] == *bars.rows[same].date)
                ++same;
            panel.dates.resize(same);
            for (std::size_t r = same; r < bars.rows.size(); ++r) panel.dates.push_back(*bars.rows[r].date);
        }
        panel.draw();
    }
    state.SetLabel("6000 day bars, the newest changed; 145 drawn");
}
BENCHMARK(replyToPanelRedrawn)->Unit(benchmark::kMillisecond);

void wholeSeriesReadPerReply(benchmark::State& state) {
    RefreshedPanel panel;
    for (auto _ : state) {
        panel.store->merge(kDay.symbol, kDay.period, panel.nextReply(state),
                           std::chrono::sys_seconds{std::chrono::seconds{++panel.started}});
        // Read once when the reply was taken and again when the view was drawn.
        panel.store->exportBars(kDay.symbol, kDay.period);
        const BarTable bars = *panel.store->exportBars(kDay.symbol, kDay.period);
        panel.trend.update(bars);
        panel.dates = datesOf(panel.trend.bars());
        panel.draw();
    }
    state.SetLabel("the same, every bar read twice and compared again");
}
BENCHMARK(wholeSeriesReadPerReply)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

ZORVIK_QT_BENCHMARK_MAIN();
