#pragma once

#include "analysis/trend_table.h"

namespace zorvik {

/// True when `row` carries a bar: a date, a price or a volume.
bool holdsBar(const TrendRow& row);

/// True when a row of `table` carries a bar: a date, a price or a volume.
/// An unknown symbol or a failed download leaves every row empty.
bool holdsBars(const TrendTable& table);

}  // namespace zorvik
