// Time of one trend table (one panel: 320 bars, 144 shown), with the fits'
// fixed normal matrices factored once, against the same table built by
// calling the general fit for every row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "analysis/mstb.h"
#include "analysis/poly.h"
#include "analysis/polynomial_value.h"
#include "analysis/trailing_average.h"
#include "analysis/trend_rows.h"

namespace zorvik {
namespace {

// The fixed seed gives the same walk every run. Every bar carries the same date, which only the
// values need here.
BarTable randomWalkBars(std::size_t count) {
    std::mt19937 engine(20240102);
    std::uniform_real_distribution<double> step(-0.02, 0.02);
    BarTable bars;
    double price = 20.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double next = price * (1.0 + step(engine));
        bars.rows.push_back(Bar{DateTime{2024, 1, 1}, price, std::max(price, next) * 1.01,
                                std::min(price, next) * 0.99, next, 1e6});
        price = next;
    }
    return bars;
}

// Builds the same table as MSTB by running the general fit for each row. It has barsShown + 1
// rows, and row r holds bar newest - barsShown + r. With 320 bars and 144 shown, rows 0 to 144
// hold bars 175 to 319.
TrendTable plainTrendTable(const BarTable& bars, int barsShown) {
    TrendTable table;
    table.rows.resize(static_cast<std::size_t>(barsShown) + 1);
    const int newest = static_cast<int>(bars.rows.size()) - 1;
    for (int r = 0; r <= barsShown; ++r) {
        const int s = newest - barsShown + r;
        // When the series is shorter than the panel, leading rows have no bar and keep their
        // default values.
        if (s < 0) {
            continue;
        }
        TrendRow& row = table.rows[r];
        const Bar& bar = bars.rows[s];
        copyBarInto(bar, row);
        // The 60-bar average is computed only once the bar's index is past 59.
        if (s > 59) {
            row.ma60 = TrailingAverage(bars, BarColumn::Close, 59, s);
        }
        // Once the bar's index is past 144, degree-5 and degree-4 fits over the trailing window
        // are each evaluated at 145.0. A fit that returns nothing leaves its value unset.
        if (s > 144) {
            if (const auto c = POLY(bars, BarColumn::Close, 144, s, 5)) {
                row.secondaryTrend = polynomialValue(*c, 145.0);
            }
            if (const auto c = POLY(bars, BarColumn::Close, 144, s, 4)) {
                row.mainTrend = polynomialValue(*c, 145.0);
            }
        }
    }
    // runCount counts consecutive rows whose low is above the main trend, going back to 0 at the
    // first row where it is not.
    int run = 0;
    for (TrendRow& row : table.rows) {
        run = valueOr0(row.low) > valueOr0(row.mainTrend) ? run + 1 : 0;
        row.runCount = run;
    }
    return table;
}

void BM_MSTB(benchmark::State& state) {
    const BarTable bars = randomWalkBars(320);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MSTB(bars, 144));
    }
    // One item per iteration, so the reported rate is tables per second.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("one panel per iteration");
}
BENCHMARK(BM_MSTB)->Unit(benchmark::kMillisecond);

void BM_MSTBPlain(benchmark::State& state) {
    const BarTable bars = randomWalkBars(320);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainTrendTable(bars, 144));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("one panel per iteration");
}
BENCHMARK(BM_MSTBPlain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvik

BENCHMARK_MAIN();
