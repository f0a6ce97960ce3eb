#pragma once

#include <optional>
#include <vector>

#include "market/date_time.h"

namespace zorvik {

/// One bar; an empty cell (no value) stays distinct from 0.
struct Bar {
    std::optional<DateTime> date;
    std::optional<double> open;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<double> close;
    std::optional<double> volume;

    /// The same date and cells: an empty cell equals only an empty one.
    bool operator==(const Bar&) const = default;
};

/// The bars of the panel loaded last, row 0 = oldest, last row = newest.
/// Every reader call replaces it as a whole.
struct BarTable {
    std::vector<Bar> rows;
};

/// A cell's value where the rules count an empty cell as 0.
inline double valueOr0(const std::optional<double>& cell) {
    return cell.value_or(0.0);
}

}  // namespace zorvik
