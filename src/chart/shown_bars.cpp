#include "chart/shown_bars.h"

#include <cstddef>

#include "chart/empty_panel.h"

namespace zorvik {

std::optional<BarRows> barRows(const TrendTable& table) {
    std::optional<BarRows> rows;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (!holdsBar(table.rows[i])) continue;
        const int row = static_cast<int>(i);
        if (!rows) rows = BarRows{row, row};
        rows->last = row;
    }
    return rows;
}

std::optional<double> closeBeforeShown(const BarTable& bars, int barsShown) {
    if (barsShown < 0) return std::nullopt;
    const auto shown = static_cast<std::size_t>(barsShown) + 1;
    if (bars.rows.size() <= shown) return std::nullopt;
    return bars.rows[bars.rows.size() - shown - 1].close;
}

BarLength jobBarLength(bool minuteBars, int minuteScale, std::string_view dayScale) {
    if (minuteBars) return {PeriodKind::Minutes, minuteScale};
    if (dayScale == "week") return {PeriodKind::Week, 0};
    if (dayScale == "month") return {PeriodKind::Month, 0};
    return {PeriodKind::Day, 0};
}

}  // namespace zorvik
