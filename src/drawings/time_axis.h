#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chart/time_link.h"
#include "market/date_time.h"

namespace zorvik {

/// Minutes since 1970-01-01 00:00 of `time` (seconds dropped).
std::int64_t minuteCount(const DateTime& time);

/// The moment `minutes` after 1970-01-01 00:00.
DateTime minuteTime(std::int64_t minutes);

/// Where moments stand along a panel, in table rows (row 0 the panel's
/// oldest slot, fractions between slots): a moment between two stamps of the
/// series lies between their rows in proportion to time; before the oldest
/// or after the newest stamp the rows run on at one bar length per row (a
/// minute bar's minutes; a day, 7 days, 30 days). So a drawing anchored in
/// time keeps its moment on any period and any stretch of the series.
class TimeAxis {
public:
    TimeAxis() = default;
    /// `stamps` are the series' bar stamps, oldest first, rising; the first
    /// one stands at table row `firstRow` (negative when the panel shows a
    /// later stretch).
    TimeAxis(std::span<const DateTime> stamps, int firstRow, BarLength length);

    /// The row of `time`; nothing for an axis without stamps.
    std::optional<double> rowOf(const DateTime& time) const;

    /// The moment at `row`, to the minute; nothing for an axis without stamps.
    std::optional<DateTime> timeAt(double row) const;

    /// The moment of the stamp at table row `row`, when one stands there.
    std::optional<DateTime> stampAt(int row) const;

private:
    std::vector<std::int64_t> m_minutes;  ///< the stamps as minuteCount
    int m_firstRow = 0;
    double m_barMinutes = 1440;
};

}  // namespace zorvik
