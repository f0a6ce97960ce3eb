#include "watchlist/watchlist_paging.h"

#include <algorithm>
#include <cmath>

#include "watchlist/watchlist_panel.h"

namespace zorvik {
std::optional<int> pagedRow(const Watchlist& list, const std::optional<std::string>& markedSymbol, int step) {
    const int count = static_cast<int>(list.size());
    if (count == 0) return std::nullopt;
    int start = 0;
    if (markedSymbol) {
        const auto& records = list.records();
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const WatchRecord& r) { return r.symbol == *markedSymbol; });
        // The newest record (the last index) is the top row.
        if (found != records.end()) start = count - 1 - static_cast<int>(found - records.begin());
    }
    return ((start + step) % count + count) % count;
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
