#include "analysis/mstb.h"

#include <cstdint>

#include "analysis/fixed_window_fit.h"
#include "analysis/trailing_average.h"

namespace zorvik {

namespace {

// The average reaches 59 bars back and the fits 144; both thresholds are
// strict, so the first average is at bar 60 and the first fits at bar 145.
constexpr int kAverageSpan = 59;
constexpr int kFitSpan = detail::FixedWindowFit::kPoints - 1;

void copyBar(const Bar& bar, TrendRow& row) {
    row.date = bar.date;
    row.open = bar.open;
    row.high = bar.high;
    row.low = bar.low;
    row.close = bar.close;
    row.volume = bar.volume;
}

}  // namespace

TrendTable MSTB(const BarTable& bars, int barsShown) {
    TrendTable table;
    table.rows.resize(barsShown < 0 ? 0 : static_cast<std::size_t>(barsShown) + 1);

    const auto& fit = detail::FixedWindowFit::instance();
    std::vector<double> closes;
    closes.reserve(bars.rows.size());
    for (const Bar& bar : bars.rows) {
        closes.push_back(valueOr0(bar.close));
    }

    const std::int64_t newest = static_cast<std::int64_t>(bars.rows.size()) - 1;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::int64_t s = newest - barsShown + static_cast<std::int64_t>(r);
        if (s < 0) {
            continue;  // fewer bars than rows: the leading rows stay empty
        }
        TrendRow& row = table.rows[r];
        copyBar(bars.rows[static_cast<std::size_t>(s)], row);
        if (s > kAverageSpan) {
            row.ma60 = TrailingAverage(bars, BarColumn::Close, kAverageSpan, static_cast<int>(s));
        }
        if (s > kFitSpan) {
            const auto ends = fit.endPoints(closes.data() + (s - kFitSpan));
            row.secondaryTrend = ends.secondary;
            row.mainTrend = ends.main;
        }
    }

    // Empty cells compare as 0, so a positive low over a missing trend counts as above.
    int run = 0;
    for (TrendRow& row : table.rows) {
        run = valueOr0(row.low) > valueOr0(row.mainTrend) ? run + 1 : 0;
        row.runCount = run;
    }
    return table;
}

}  // namespace zorvik
