/*
 * Finds the rows of a trend table that hold a bar, the close just before the span a panel shows,
 * and a panel job's bar length from its settings.
 */
#include "chart/shown_bars.h"

#include <cstddef>
#include <cstdint>

#include "chart/empty_panel.h"

namespace zorvik {

std::optional<BarRows> barRows(const TrendTable& table) {
    std::optional<BarRows> rows;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (!holdsBar(table.rows[i])) continue;
        const int row = static_cast<int>(i);
        // The first bar-holding row sets both ends, and each later one moves only last, so rows
        // between first and last may still lack a bar.
        if (!rows) rows = BarRows{row, row};
        rows->last = row;
    }
    return rows;
}

std::optional<double> closeBeforeShown(const BarTable& bars, int barsShown) {
    // An empty table gives newestRow -1, so closeBeforeSpan returns nothing.
    return closeBeforeSpan(bars, static_cast<int>(bars.rows.size()) - 1, barsShown);
}

std::optional<double> closeBeforeSpan(const BarTable& bars, int newestRow, int barsShown) {
    if (barsShown < 0 || newestRow >= static_cast<int>(bars.rows.size())) return std::nullopt;
    // Computed in 64 bits: a huge barsShown must not wrap round into the series.
    const std::int64_t before = std::int64_t{newestRow} - barsShown - 1;
    if (before < 0) return std::nullopt;
    return bars.rows[static_cast<std::size_t>(before)].close;
}

BarLength jobBarLength(bool minuteBars, int minuteScale, std::string_view dayScale) {
    if (minuteBars) return {PeriodKind::Minutes, minuteScale};
    if (dayScale == "week") return {PeriodKind::Week, 0};
    if (dayScale == "month") return {PeriodKind::Month, 0};
    return {PeriodKind::Day, 0};
}

}  // namespace zorvik
