#pragma once

#include <cstdint>
#include <optional>

#include "market/bar_table.h"

namespace zorvik {

/// Which BarTable column a fit or average reads.
enum class BarColumn { Open, High, Low, Close, Volume };

}  // namespace zorvik

namespace zorvik::detail {

/// The Bar member that holds `column`.
inline std::optional<double> Bar::*columnMember(BarColumn column) {
    switch (column) {
        case BarColumn::Open:
            return &Bar::open;
        case BarColumn::High:
            return &Bar::high;
        case BarColumn::Low:
            return &Bar::low;
        case BarColumn::Close:
            return &Bar::close;
        case BarColumn::Volume:
            return &Bar::volume;
    }
    return &Bar::close;
}

/// The cell of `column` in `row`; empty for rows outside the table.
inline std::optional<double> cellAt(const BarTable& table, BarColumn column, std::int64_t row) {
    if (row < 0 || row >= static_cast<std::int64_t>(table.rows.size())) {
        return std::nullopt;
    }
    return table.rows[static_cast<std::size_t>(row)].*columnMember(column);
}

}  // namespace zorvik::detail
