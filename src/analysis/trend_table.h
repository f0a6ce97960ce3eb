#pragma once

#include <optional>
#include <vector>

#include "market/date_time.h"

namespace zorvik {

/// One shown bar with its derived values. Columns 9..11 of the classic table
/// are never written and are not represented.
struct TrendRow {
    std::optional<DateTime> date;
    std::optional<double> open;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<double> close;
    std::optional<double> secondaryTrend;  ///< degree-5 fit end point
    std::optional<double> mainTrend;       ///< degree-4 fit end point
    std::optional<double> ma60;            ///< mean of the 60 closes ending here
    int runCount = 0;                      ///< rows in a row with low > main trend
    std::optional<double> volume;
};

/// The newest barsShown + 1 bars of a panel, row 0 = oldest shown.
struct TrendTable {
    std::vector<TrendRow> rows;
};

}  // namespace zorvik
