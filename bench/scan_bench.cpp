// Times of a scan without the network, from a store filled with synthetic
// bars (320 bars in each of the three periods of every security of the
// bundled directory): 100 securities and the whole directory on 1, 2 and 4
// threads, and the parts of one security's scan: reading its three periods
// from the store and evaluating them; then ranking and printing the table.
//
// ZORVIK_SCAN_BENCH_DIR names a folder to fill and keep (a second run reuses
// it), so that `zorvik-cli scan --all --offline` can be timed on the same
// store with ZORVIK_DATA_DIR pointing there.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "barstore/bar_store.h"
#include "lookup/code_directory.h"
#include "lookup/embedded_directory.h"
#include "scan/scan_bar_source.h"
#include "scan/scan_csv.h"
#include "scan/scan_ranking.h"
#include "scan/scan_scheduler.h"
#include "scan/scan_security.h"
#include "scan/scan_targets.h"
#include "walk_bars.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr int kBars = 320;

std::unique_ptr<BarStore> openStore(const fs::path& path) {
    StoreOpening opening = BarStore::open(path);
    if (!opening.store) throw std::runtime_error("cannot open the store: " + opening.reason);
    return std::move(opening.store);
}

// The data folder with the filled store, made once for every benchmark.
class FilledStore {
public:
    static FilledStore& instance() {
        static FilledStore store;
        return store;
    }
    const std::vector<ScanTarget>& targets() const { return m_targets; }
    fs::path storePath() const { return m_folder / "bars.db"; }

private:
    FilledStore() {
        m_targets = directoryTargets(parseDirectoryFile(zorvik_embedded_directory()));
        if (const char* kept = std::getenv("ZORVIK_SCAN_BENCH_DIR")) {
            m_folder = kept;
            m_keep = true;
            fs::create_directories(m_folder);
        } else {
            std::string pattern = (fs::temp_directory_path() / "zorvik-scan-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("cannot create a temporary folder");
            m_folder = pattern;
        }
        fill();
    }
    ~FilledStore() {
        std::error_code ignored;
        if (!m_keep) fs::remove_all(m_folder, ignored);
    }

    void fill() {
        auto store = openStore(storePath());
        const auto summary = store->summary();
        if (summary && summary->size() == 3 * m_targets.size()) return;  // kept from an earlier run
        const auto start = std::chrono::steady_clock::now();
        unsigned seed = 0;
        for (const ScanTarget& target : m_targets) {
            for (const ScanPeriod& period : kScanPeriods) {
                MergeResult merged = store->merge(target.symbol, period.period, randomWalkBars(++seed, kBars),
                                                  std::chrono::sys_seconds{std::chrono::seconds{0}});
                if (merged.outcome != MergeOutcome::Stored) throw std::runtime_error("cannot fill the store");
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "filled %zu securities x 3 periods x %d bars in %.1f s (%s)\n", m_targets.size(),
                     kBars, seconds, m_folder.c_str());
    }

    fs::path m_folder;
    bool m_keep = false;
    std::vector<ScanTarget> m_targets;
};

ScanWorkerFactory offlineWorkers(const fs::path& storePath, const std::atomic<bool>& stop) {
    return [storePath, &stop]() -> ScanWorker {
        struct State {
            std::unique_ptr<BarStore> store;
            std::optional<ScanBarSource> source;
        };
        auto state = std::make_shared<State>();
        state->store = openStore(storePath);
        state->source.emplace(
            *state->store, std::nullopt, [] { return UnixSeconds{0}; }, stop);
        return [state](const ScanTarget& target) { return scanSecurity(*state->source, target); };
    };
}

void BM_ScanFromStore(benchmark::State& state) {
    FilledStore& filled = FilledStore::instance();
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<ScanTarget> targets(
        filled.targets().begin(), filled.targets().begin() + std::min(count, filled.targets().size()));
    const std::atomic<bool> stop{false};
    for (auto _ : state) {
        ScanRun run = runScan(targets, static_cast<int>(state.range(1)),
                              offlineWorkers(filled.storePath(), stop), stop, {});
        rankScanResults(run.results);
        const std::string csv = scanCsv(run.results);
        if (run.results.size() != targets.size() || !run.results.front().evaluation) {
            state.SkipWithError("the scan did not evaluate every security");
        }
        benchmark::DoNotOptimize(csv);
    }
    state.counters["securities"] = static_cast<double>(targets.size());
}
BENCHMARK(BM_ScanFromStore)
    ->ArgNames({"securities", "jobs"})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({100, 4})
    ->Args({5171, 1})
    ->Args({5171, 2})
    ->Args({5171, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One security's three periods from the store: the reading part of a scan.
void BM_ReadThreePeriods(benchmark::State& state) {
    FilledStore& filled = FilledStore::instance();
    auto store = openStore(filled.storePath());
    std::size_t i = 0;
    for (auto _ : state) {
        const ScanTarget& target = filled.targets()[i++ % filled.targets().size()];
        for (const ScanPeriod& period : kScanPeriods) {
            auto bars = store->newest(target.symbol, period.period, kBars);
            if (!bars || bars->rows.size() != kBars) state.SkipWithError("the bars could not be read");
            benchmark::DoNotOptimize(bars);
        }
    }
}
BENCHMARK(BM_ReadThreePeriods)->Unit(benchmark::kMicrosecond);

// One security's evaluation from its bars: the computing part of a scan.
void BM_EvaluateSecurity(benchmark::State& state) {
    const ScanBars bars = {randomWalkBars(1, kBars), randomWalkBars(2, kBars), randomWalkBars(3, kBars)};
    const CurrentSecurity security{"600519", "sh600519", "贵州茅台"};
    for (auto _ : state) benchmark::DoNotOptimize(evaluateSecurity(bars, security));
}
BENCHMARK(BM_EvaluateSecurity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
