#pragma once

#include <optional>
#include <vector>

#include "analysis/trend_table.h"
#include "market/bar_table.h"

namespace zorvik {

/// The trend values of every bar of a whole stored series, computed once and
/// kept, so that a panel showing any run of its bars (a zoom, a scroll) only
/// copies them out. A bar's values depend on it and its predecessors alone:
/// the 60-close average from bar 60 on, the degree-5 and degree-4 fits over
/// the 145 closes ending at it from bar 145 on, exactly as MSTB computes them.
class SeriesTrend {
public:
    SeriesTrend() = default;

    /// Computes the values of every bar of `bars` (row 0 = oldest).
    explicit SeriesTrend(BarTable bars);

    /// Takes the series as it is now: values of bars whose 145 bars up to
    /// them are unchanged (older bars added in front, newer bars added or
    /// replaced at the end, as the store's merges leave a series) are kept;
    /// the others are computed. Returns how many bars were computed.
    int update(BarTable bars);

    /// The series' bars, row 0 = oldest.
    const BarTable& bars() const { return m_bars; }

    /// The trend table of the barsShown + 1 bars ending at row `newestRow`,
    /// equal bit for bit to MSTB over the bars up to that row with the same
    /// barsShown; the run counts start at the first row shown, as in MSTB.
    /// A row outside the series gives the table of an empty series.
    TrendTable shown(int newestRow, int barsShown) const;

private:
    /// The values of one bar that depend on its predecessors.
    struct BarTrend {
        std::optional<double> secondaryTrend;
        std::optional<double> mainTrend;
        std::optional<double> ma60;
    };

    BarTrend compute(const std::vector<double>& closes, int row) const;

    BarTable m_bars;
    std::vector<BarTrend> m_trend;  ///< one per bar of m_bars
};

}  // namespace zorvik
