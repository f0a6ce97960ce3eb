// Times of the alert checks: 1,000 price alerts against one quote reply (60
// securities, the most one reply holds), the checking alone and with the
// alerts' new state written to a store; and the trend check of 100 watched
// securities from a store holding 320 bars in each of their three periods.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "alerting/stored_trend_check.h"
#include "alerts/alert_book.h"
#include "barstore/bar_store.h"
#include "scan/scan_bar_source.h"
#include "scan/scan_periods.h"
#include "scratch_folder.h"
#include "walk_bars.h"

namespace zorvik {
namespace {

constexpr int kReplySymbols = 60;
constexpr int kTrendSecurities = 100;
constexpr int kBars = 320;

std::string benchSymbol(int i) {
    return "sh60" + std::to_string(1000 + i);
}

std::unique_ptr<BarStore> openBenchStore(const std::filesystem::path& path) {
    StoreOpening opening = BarStore::open(path);
    if (!opening.store) throw std::runtime_error("cannot open the store: " + opening.reason);
    return std::move(opening.store);
}

// Reply n: every security's price swings around 10 by a few percent, a
// second later than reply n - 1, so that alerts cross, wait and re-arm.
std::vector<Quote> quoteReply(int n) {
    std::vector<Quote> reply;
    for (int i = 0; i < kReplySymbols; ++i) {
        Quote quote;
        quote.symbol = benchSymbol(i);
        quote.name = "证券" + std::to_string(i);
        quote.time = DateTime{2026, 12, 14, 10 + n / 3600, n / 60 % 60, n % 60};
        quote.price = std::round((10 + 0.5 * std::sin(0.7 * n + i)) * 100) / 100;
        reply.push_back(quote);
    }
    return reply;
}

// 1,000 alerts over the reply's securities, levels between 9.6 and 10.4.
void setPriceAlerts(AlertBook& book) {
    for (int a = 0; a < 1000; ++a) {
        const double level = 9.6 + 0.8 * (a % 97) / 96.0;
        const AlertKind kind = a % 2 ? AlertKind::Above : AlertKind::Below;
        if (!book.addPrice(benchSymbol(a % kReplySymbols), kind, std::round(level * 100) / 100, std::nullopt,
                           0)
                 .done)
            throw std::runtime_error("cannot set the alerts");
    }
}

void BM_CheckQuoteReply(benchmark::State& state) {
    const bool stored = state.range(0) != 0;
    ScratchFolder folder;
    std::unique_ptr<BarStore> store = stored ? openBenchStore(folder.store()) : nullptr;
    std::int64_t lastId = 0;
    AlertBook book({}, [&](AlertChange& change) {
        if (store) return store->applyAlertChange(change);
        for (Alert& alert : change.added) alert.id = ++lastId;
        return true;
    });
    setPriceAlerts(book);
    std::vector<std::vector<Quote>> replies;
    for (int n = 0; n < 500; ++n) replies.push_back(quoteReply(n));
    std::size_t n = 0;
    std::size_t fired = 0;
    for (auto _ : state) {
        // Past the prepared replies, the book has seen them all: start again a day later.
        if (n == replies.size()) {
            state.PauseTiming();
            for (auto& reply : replies)
                for (Quote& quote : reply) ++quote.time.day;
            n = 0;
            state.ResumeTiming();
        }
        fired += book.observeQuotes(replies[n++], 0).size();
    }
    if (book.unsaved()) state.SkipWithError("a write failed");
    state.counters["alerts"] = 1000;
    state.counters["fired_per_reply"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CheckQuoteReply)
    ->ArgName("stored")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TrendCheckFromStore(benchmark::State& state) {
    ScratchFolder folder;
    auto store = openBenchStore(folder.store());
    unsigned seed = 0;
    for (int i = 0; i < kTrendSecurities; ++i)
        for (const ScanPeriod& period : kScanPeriods)
            if (store
                    ->merge(benchSymbol(i), period.period, randomWalkBars(++seed, kBars),
                            std::chrono::sys_seconds{std::chrono::seconds{0}})
                    .outcome != MergeOutcome::Stored)
                throw std::runtime_error("cannot fill the store");
    AlertBook book({}, [&](AlertChange& change) { return store->applyAlertChange(change); });
    for (int i = 0; i < kTrendSecurities; ++i)
        if (!book.addTrend(benchSymbol(i), "", AlertPeriods{}, TrendSubjects{}, 0).done)
            throw std::runtime_error("cannot set the alerts");
    const std::atomic<bool> stop{false};
    constexpr UnixSeconds kNow = 1'797'215'465;
    ScanBarSource source(
        *store, std::nullopt, [] { return kNow; }, stop);
    for (auto _ : state) benchmark::DoNotOptimize(checkTrendAlerts(book, source, kNow));
    state.counters["securities"] = kTrendSecurities;
}
BENCHMARK(BM_TrendCheckFromStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
