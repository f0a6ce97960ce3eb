/*
 * Tells whether a trend row holds any bar field, and whether a table holds any such row.
 */
#include "chart/empty_panel.h"

#include <algorithm>

namespace zorvik {

bool holdsBar(const TrendRow& row) {
    return row.date || row.open || row.high || row.low || row.close || row.volume;
}

bool holdsBars(const TrendTable& table) {
    return std::any_of(table.rows.begin(), table.rows.end(), holdsBar);
}

}  // namespace zorvik
