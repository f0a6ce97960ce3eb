/*
 * Builds a trend table for display by mapping output row r to source bar s = newest - barsShown +
 * r, so the last row holds the newest bar. Each row gets its bar's fields, and a trailing close
 * average once s exceeds kAverageReach. It also gets both fixed-window fit ends once s exceeds
 * kFitReach. countRuns then fills in runs over the finished table.
 */
#include "analysis/mstb.h"

#include <cstdint>

#include "analysis/fixed_window_fit.h"
#include "analysis/trailing_average.h"
#include "analysis/trend_rows.h"

namespace zorvik {

TrendTable MSTB(const BarTable& bars, int barsShown) {
    TrendTable table;
    table.rows.resize(barsShown < 0 ? 0 : static_cast<std::size_t>(barsShown) + 1);

    const auto& fit = detail::FixedWindowFit::instance();
    const std::vector<double> closes = closesOf(bars);

    const std::int64_t newest = static_cast<std::int64_t>(bars.rows.size()) - 1;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Example: with 10 bars and barsShown 3, newest is 9 and rows 0..3 map to bars 6..9.
        const std::int64_t s = newest - barsShown + static_cast<std::int64_t>(r);
        if (s < 0) {
            continue;  // fewer bars than rows: the leading rows stay empty
        }
        TrendRow& row = table.rows[r];
        copyBarInto(bars.rows[static_cast<std::size_t>(s)], row);
        if (s > kAverageReach) {
            row.ma60 = TrailingAverage(bars, BarColumn::Close, kAverageReach, static_cast<int>(s));
        }
        if (s > kFitReach) {
            // The window starts kFitReach rows before s; the s > kFitReach test keeps that start
            // inside closes.
            const auto ends = fit.endPoints(closes.data() + (s - kFitReach));
            row.secondaryTrend = ends.secondary;
            row.mainTrend = ends.main;
        }
    }

    countRuns(table);
    return table;
}

}  // namespace zorvik
