// The memory the refresh keeps while the user pages through a watchlist:
// 200 securities, each with 6,000 stored day bars, shown one after another
// (the bars of each read as the window reads them). The process's resident
// memory after the first and after the last, with the series of the views
// shown last kept (as the window keeps them) and, for comparison, with every
// series shown since the start kept.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "feed/series_feed.h"
#include "history_bar_set.h"
#include "scratch_folder.h"

namespace zorvik {
namespace {

constexpr int kSecurities = 200;
constexpr int kBars = 6000;

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string symbolOf(int security) {
    return "sh6" + std::to_string(10000 + security);
}

// The store every run pages through, filled once per process.
BarStore& filledStore() {
    static const ScratchFolder folder;
    static const std::unique_ptr<BarStore> store = [] {
        std::unique_ptr<BarStore> opened = BarStore::open(folder.store()).store;
        for (int s = 0; s < kSecurities; ++s)
            opened->merge(symbolOf(s), BarPeriod::Day, historyBars(kBars, static_cast<unsigned>(s)),
                          std::chrono::sys_seconds{});
        return opened;
    }();
    return *store;
}

void pageThroughWatchlist(benchmark::State& state) {
    BarStore& store = filledStore();
    const int keptViews = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SeriesFeed feed(&store, FeedOptions{.keptViews = keptViews});
        double first = 0.0;
        for (int s = 0; s < kSecurities; ++s) {
            const SeriesKey day{symbolOf(s), BarPeriod::Day};
            feed.showView({day});
            benchmark::DoNotOptimize(feed.bars(day).rows.size());
            if (s == 0) first = residentMiB();
        }
        const double last = residentMiB();
        state.counters["first_MiB"] = first;
        state.counters["after_200_MiB"] = last;
        state.counters["growth_MiB"] = last - first;
    }
}
// 3: the window's choice; 1000: every series kept, as before.
BENCHMARK(pageThroughWatchlist)->Arg(3)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
