#pragma once

#include <optional>
#include <string>

#include "watchlist/watchlist.h"

namespace zorvik {

/// What paging starts from, the first that applies: the security on screen
/// when it is in the list, the record marked last, the place of the record
/// deleted last, else the top row.
struct PagingStart {
    std::optional<std::string> onScreen;  ///< symbol of the security on screen
    std::optional<std::string> marked;    ///< symbol of the record marked last
    /// Shown position the record deleted last had: the rows below it moved
    /// up one, so Page Down shows the record now at this position.
    std::optional<int> deletedRow;
};

/// The shown position (0 = the top row, the newest record) of `symbol`;
/// nothing when it is not in the list.
std::optional<int> shownRowOf(const Watchlist& list, const std::string& symbol);

/// The shown position (0 = the top row, the newest record) of the record
/// that paging by `step` rows (+1 down, -1 up) shows from `start`. Paging
/// wraps at both ends of the whole list, scrolled or not. Records whose
/// symbol is not a market symbol are passed over, unless no record has one.
/// Nothing for an empty list.
std::optional<int> pagedRow(const Watchlist& list, const PagingStart& start, int step);

/// The record at shown position `row` (0 = the newest).
const WatchRecord& recordAtShownRow(const Watchlist& list, int row);

/// How many rows the watchlist panel shows whole at a height of
/// panelHeightTwips; at least 1.
int rowsInView(double panelHeightTwips);

/// The WatchlistTop that keeps shown position `row` in view: `top` itself
/// when the row is already in view, else the least scroll that brings it in.
int topKeepingRow(int row, int top, int rowsInView);

}  // namespace zorvik
