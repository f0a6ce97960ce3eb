#pragma once

#include <optional>
#include <string>

#include "watchlist/watchlist.h"

namespace zorvik {

/// The shown position (0 = the top row, the newest record) of the record
/// that paging by `step` rows (+1 down, -1 up) shows, starting from the
/// record whose symbol is `markedSymbol`, or from the top row when none is
/// marked or the marked one is gone. Paging wraps at both ends of the whole
/// list, scrolled or not. Nothing for an empty list.
std::optional<int> pagedRow(const Watchlist& list, const std::optional<std::string>& markedSymbol, int step);

/// The record at shown position `row` (0 = the newest).
const WatchRecord& recordAtShownRow(const Watchlist& list, int row);

/// How many rows the watchlist panel shows whole at a height of
/// panelHeightTwips; at least 1.
int rowsInView(double panelHeightTwips);

/// The WatchlistTop that keeps shown position `row` in view: `top` itself
/// when the row is already in view, else the least scroll that brings it in.
int topKeepingRow(int row, int top, int rowsInView);

}  // namespace zorvik
