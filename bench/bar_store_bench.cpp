// Times of the bar store on a file in a temporary folder: merging a 320-bar
// reply (one new bar, nothing new, re-based prices), reading the newest 320
// bars, opening a full store (its quick check included), and the size on
// disk of 100 symbols x 7 periods x 320 bars.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "barstore/bar_store.h"
#include "scratch_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr int kReplyBars = 320;
constexpr int kSymbols = 100;

std::unique_ptr<BarStore> openStore(const fs::path& path) {
    StoreOpening opening = BarStore::open(path);
    if (!opening.store) throw std::runtime_error("cannot open the store: " + opening.reason);
    return std::move(opening.store);
}

DateTime dayDate(int day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{2000y / January / 1} + days{day}};
    return DateTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Day bars from day 0 as the services send them: prices of three decimals
// on a random walk, whole-number volumes.
BarTable randomWalkBars(int count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> step(-0.02, 0.02);
    auto cents = [](double price) { return std::round(price * 1000.0) / 1000.0; };
    BarTable table;
    double price = 20.0 + seed % 50;
    for (int day = 0; day < count; ++day) {
        const double next = price * (1.0 + step(engine));
        table.rows.push_back(Bar{dayDate(day), cents(price), cents(std::max(price, next) * 1.01),
                                 cents(std::min(price, next) * 0.99), cents(next),
                                 std::round(1e6 * (1.0 + step(engine) * 20.0))});
        price = next;
    }
    return table;
}

BarTable window(const BarTable& bars, int first, int count) {
    BarTable table;
    table.rows.assign(bars.rows.begin() + first, bars.rows.begin() + first + count);
    return table;
}

std::chrono::sys_seconds refreshTime(std::int64_t n) {
    return std::chrono::sys_seconds{std::chrono::seconds{n}};
}

enum MergeKind { OneNewBar, NothingNew, Rebased };

void BM_Merge320(benchmark::State& state) {
    const auto kind = static_cast<MergeKind>(state.range(0));
    ScratchFolder folder;
    auto store = openStore(folder.store());
    const BarTable history = randomWalkBars(kReplyBars + 100000, 1);
    const BarTable rebased[] = {randomWalkBars(kReplyBars, 2), randomWalkBars(kReplyBars, 3)};
    store->merge("sh600519", BarPeriod::Day, kind == Rebased ? rebased[0] : window(history, 0, kReplyBars),
                 refreshTime(0));
    std::int64_t i = 0;
    for (auto _ : state) {
        ++i;
        MergeResult result;
        switch (kind) {
            case OneNewBar:
                result = store->merge("sh600519", BarPeriod::Day,
                                      window(history, static_cast<int>(i), kReplyBars), refreshTime(i));
                break;
            case NothingNew:
                result =
                    store->merge("sh600519", BarPeriod::Day, window(history, 0, kReplyBars), refreshTime(i));
                break;
            case Rebased:
                result = store->merge("sh600519", BarPeriod::Day, rebased[i % 2], refreshTime(i));
                break;
        }
        if (result.outcome != MergeOutcome::Stored) state.SkipWithError(result.reason.c_str());
    }
}
BENCHMARK(BM_Merge320)
    ->ArgName("kind")
    ->Arg(OneNewBar)
    ->Arg(NothingNew)
    ->Arg(Rebased)
    ->Unit(benchmark::kMicrosecond);

void BM_ReadNewest320(benchmark::State& state) {
    ScratchFolder folder;
    auto store = openStore(folder.store());
    // The period read holds more bars than a panel takes; other series lie
    // around it in the file.
    for (int s = 0; s < 20; ++s) {
        store->merge("sz00000" + std::to_string(s), BarPeriod::Day, randomWalkBars(kReplyBars, 10 + s),
                     refreshTime(0));
    }
    store->merge("sh600519", BarPeriod::Day, randomWalkBars(2000, 1), refreshTime(0));
    for (auto _ : state) {
        auto bars = store->newest("sh600519", BarPeriod::Day);
        if (!bars || bars->rows.size() != kReplyBars)
            state.SkipWithError("the newest bars could not be read");
        benchmark::DoNotOptimize(bars);
    }
}
BENCHMARK(BM_ReadNewest320)->Unit(benchmark::kMicrosecond);

// Fills a store with every period of kSymbols symbols; the time is the fill.
void fillStore(const fs::path& path) {
    auto store = openStore(path);
    for (int s = 0; s < kSymbols; ++s) {
        const std::string symbol = "sh6" + std::to_string(10000 + s);
        for (BarPeriod period : kAllBarPeriods) {
            const unsigned seed = static_cast<unsigned>(s * 7 + static_cast<int>(period));
            store->merge(symbol, period, randomWalkBars(kReplyBars, seed), refreshTime(0));
        }
    }
}

void BM_FullStoreSize(benchmark::State& state) {
    for (auto _ : state) {
        ScratchFolder folder;
        fillStore(folder.store());  // closing it folds the log into the file
        const double bytes = static_cast<double>(fs::file_size(folder.store()));
        const double bars = static_cast<double>(kSymbols) * kAllBarPeriods.size() * kReplyBars;
        state.counters["file_MiB"] = bytes / (1024.0 * 1024.0);
        state.counters["bytes_per_bar"] = bytes / bars;
        state.counters["bars"] = bars;
    }
}
BENCHMARK(BM_FullStoreSize)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenFullStore(benchmark::State& state) {
    ScratchFolder folder;
    fillStore(folder.store());
    for (auto _ : state) benchmark::DoNotOptimize(openStore(folder.store()));
}
BENCHMARK(BM_OpenFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
