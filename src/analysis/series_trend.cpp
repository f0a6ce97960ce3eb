#include "analysis/series_trend.h"

#include <algorithm>

#include "analysis/fixed_window_fit.h"
#include "analysis/trailing_average.h"
#include "analysis/trend_rows.h"

namespace zorvik {

SeriesTrend::SeriesTrend(BarTable bars) {
    update(std::move(bars));
}

SeriesTrend::BarTrend SeriesTrend::compute(const std::vector<double>& closes, int row) const {
    BarTrend trend;
    if (row > kAverageReach) trend.ma60 = TrailingAverage(m_bars, BarColumn::Close, kAverageReach, row);
    if (row > kFitReach) {
        const auto ends = detail::FixedWindowFit::instance().endPoints(closes.data() + (row - kFitReach));
        trend.secondaryTrend = ends.secondary;
        trend.mainTrend = ends.main;
    }
    return trend;
}

int SeriesTrend::update(BarTable bars) {
    // Where the kept bars stand in the new series: shifted by the older bars
    // added in front of them, and equal up to the first changed bar.
    std::size_t offset = 0;
    std::size_t same = 0;
    if (!m_bars.rows.empty() && m_bars.rows.front().date) {
        const auto first = std::find_if(bars.rows.begin(), bars.rows.end(),
                                        [&](const Bar& bar) { return bar.date == m_bars.rows.front().date; });
        offset = static_cast<std::size_t>(first - bars.rows.begin());
        while (first != bars.rows.end() && same < m_bars.rows.size() && offset + same < bars.rows.size() &&
               m_bars.rows[same] == bars.rows[offset + same])
            ++same;
    }
    std::vector<BarTrend> kept = std::move(m_trend);
    m_bars = std::move(bars);
    m_trend.assign(m_bars.rows.size(), BarTrend{});
    const std::vector<double> closes = closesOf(m_bars);
    int computed = 0;
    for (std::size_t row = 0; row < m_bars.rows.size(); ++row) {
        // A kept bar's values still hold when every bar they were made from
        // is unchanged: all its predecessors when none were added in front,
        // else only where they were computed from its whole reach among the
        // kept bars (a kept bar short of its reach gains values now).
        const bool keptBar = row >= offset && row - offset < same;
        if (keptBar && (offset == 0 || row - offset > static_cast<std::size_t>(kFitReach))) {
            m_trend[row] = kept[row - offset];
        } else {
            m_trend[row] = compute(closes, static_cast<int>(row));
            ++computed;
        }
    }
    return computed;
}

TrendTable SeriesTrend::shown(int newestRow, int barsShown) const {
    TrendTable table;
    table.rows.resize(barsShown < 0 ? 0 : static_cast<std::size_t>(barsShown) + 1);
    const int newest = std::min(newestRow, static_cast<int>(m_bars.rows.size()) - 1);
    if (newestRow < 0 || newest != newestRow) return table;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const long long s = static_cast<long long>(newest) - barsShown + static_cast<long long>(r);
        if (s < 0) continue;  // fewer bars than rows: the leading rows stay empty
        const Bar& bar = m_bars.rows[static_cast<std::size_t>(s)];
        const BarTrend& trend = m_trend[static_cast<std::size_t>(s)];
        TrendRow& row = table.rows[r];
        copyBarInto(bar, row);
        row.ma60 = trend.ma60;
        row.secondaryTrend = trend.secondaryTrend;
        row.mainTrend = trend.mainTrend;
    }
    countRuns(table);
    return table;
}

}  // namespace zorvik
