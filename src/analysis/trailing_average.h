#pragma once

#include <optional>

#include "analysis/bar_column.h"
#include "market/bar_table.h"

namespace zorvik {

/// Mean of the non-empty cells in rows endRow - span .. endRow; nothing when
/// no cell counted. Rows outside the table count as empty.
std::optional<double> TrailingAverage(const BarTable& table, BarColumn column, int span, int endRow);

}  // namespace zorvik
