#include "watchlist/watchlist_paging.h"

#include <algorithm>
#include <cmath>

#include "market/current_security.h"
#include "watchlist/watchlist_panel.h"

namespace zorvik {

std::optional<int> shownRowOf(const Watchlist& list, const std::string& symbol) {
    const auto& records = list.records();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const WatchRecord& r) { return r.symbol == symbol; });
    if (found == records.end()) return std::nullopt;
    // The newest record (the last index) is the top row.
    return static_cast<int>(records.end() - found) - 1;
}

std::optional<int> pagedRow(const Watchlist& list, const PagingStart& start, int step) {
    const int count = static_cast<int>(list.size());
    if (count == 0) return std::nullopt;
    int from = 0;
    if (std::optional<int> row = start.onScreen ? shownRowOf(list, *start.onScreen) : std::nullopt) {
        from = *row;
    } else if (std::optional<int> marked = start.marked ? shownRowOf(list, *start.marked) : std::nullopt) {
        from = *marked;
    } else if (start.deletedRow) {
        // The gap lies just above the record that took the deleted one's place.
        from = step > 0 ? *start.deletedRow - 1 : *start.deletedRow;
    }
    auto wrapped = [count](int row) { return (row % count + count) % count; };
    const int first = wrapped(from + step);
    // A hand-edited record that cannot be shown would stop paging: the window
    // refuses it and keeps the security on screen, from which the next page
    // would reach the same record again. It is passed over and stays listed.
    for (int row = first, tried = 0; tried < count; row = wrapped(row + step), ++tried) {
        if (isMarketSymbol(recordAtShownRow(list, row).symbol)) return row;
    }
    return first;
}

const WatchRecord& recordAtShownRow(const Watchlist& list, int row) {
    return list.records()[list.size() - 1 - static_cast<std::size_t>(row)];
}

int rowsInView(double panelHeightTwips) {
    const double whole = std::floor((panelHeightTwips - kWatchlistFirstRowTop) / kWatchlistRowPitch);
    return whole >= 1 ? static_cast<int>(std::min(whole, 1e6)) : 1;
}

int topKeepingRow(int row, int top, int rowsInView) {
    if (row < top) return row;
    if (row >= top + rowsInView) return row - rowsInView + 1;
    return top;
}

}  // namespace zorvik
