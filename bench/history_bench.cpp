// Deeper history without a window: reading 5,000 stored day bars from the
// bar store, and the trend values of every bar of a 5,000-bar series, which a
// series computes once and keeps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "analysis/series_trend.h"
#include "barstore/bar_store.h"
#include "history_bar_set.h"

namespace zorvik {
namespace {

void readStoredDayBars(benchmark::State& state) {
    // Adds the process id to the folder name so that runs started at the same time use separate
    // stores.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zorvik-history-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        auto store = BarStore::open(folder / "bars.db").store;
        if (!store) {
            state.SkipWithError("cannot open a bar store");
            return;
        }
        const BarTable bars = historyBars(5000, 1);
        store->merge("sh600519", BarPeriod::Day, bars, std::chrono::sys_seconds{});
        std::size_t read = 0;
        for (auto _ : state) {
            // Asks for up to 5,000 day bars; read is the number actually returned, or 0 when
            // nothing came back.
            auto table = store->ending("sh600519", BarPeriod::Day, std::nullopt, 5000);
            read = table ? table->rows.size() : 0;
            benchmark::DoNotOptimize(read);
        }
        // The label shows the last read's count, so a short read shows up in the report.
        state.SetLabel(std::to_string(read) + " day bars");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(readStoredDayBars)->Unit(benchmark::kMillisecond);

void trendOfEveryBar(benchmark::State& state) {
    const BarTable bars = historyBars(5000, 2);
    for (auto _ : state) {
        SeriesTrend trend(bars);
        // Passing a value from the result to DoNotOptimize keeps the full computation from being
        // optimised away.
        benchmark::DoNotOptimize(trend.shown(4999, 144).rows.back().mainTrend);
    }
    state.SetLabel("5000 bars, once per series");
}
BENCHMARK(trendOfEveryBar)->Unit(benchmark::kMillisecond);

void trendAfterANewBar(benchmark::State& state) {
    const BarTable bars = historyBars(5001, 3);
    // before holds the first 5,000 of the 5,001 bars, so update sees exactly one new bar.
    const BarTable before{{bars.rows.begin(), bars.rows.end() - 1}};
    SeriesTrend trend(before);
    for (auto _ : state) {
        // Rebuilding the trend is left out of the timing, so each timed update starts from 5,000
        // bars already computed.
        state.PauseTiming();
        trend = SeriesTrend(before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(trend.update(bars));
    }
    state.SetLabel("5000 bars kept, 1 computed");
}
BENCHMARK(trendAfterANewBar)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
