#include "analysis/trailing_average.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

std::optional<double> TrailingAverage(const BarTable& table, BarColumn column, int span, int endRow) {
    const auto rowCount = static_cast<std::int64_t>(table.rows.size());
    // Only rows inside the table can count, so the walk is clipped to them;
    // the order (newest first) is kept because it decides the rounding.
    const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(endRow) - span, 0);
    const std::int64_t last = std::min<std::int64_t>(endRow, rowCount - 1);
    const auto member = detail::columnMember(column);
    double sum = 0.0;
    int count = 0;
    for (std::int64_t k = last; k >= first; --k) {
        const std::optional<double>& cell = table.rows[static_cast<std::size_t>(k)].*member;
        if (cell) {
            sum = sum + *cell;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    const double mean = sum / count;
    if (!std::isfinite(mean)) {
        return std::nullopt;
    }
    return mean;
}

}  // namespace zorvik
