#include "watchlist/watchlist_panel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "chart/chart_palette.h"

namespace zorvik {
namespace {

double rowTop(int row) {
    return kWatchlistRowPitch * row + kWatchlistFirstRowTop;
}

// Rows whose click band (350 twips from 350r + 350, see clickedRow) starts
// above the bottom edge; every row whose text could show is among them.
long long rowsReachable(double panelHeightTwips) {
    const double rows = std::ceil(panelHeightTwips / kWatchlistRowPitch) - 1;
    if (!(rows > 0)) return 0;
    return static_cast<long long>(std::min(rows, 1e9));
}

}  // namespace

WatchlistRows DRAW_MY(Surface& surface, const Watchlist& list, int watchlistTop) {
    surface.clear(palette::background);
    surface.rect({1, 1}, {5000, 300}, kWatchlistBand);
    surface.text({600, 50}, "代码", palette::white, kWatchlistFontPoints, false);
    surface.text({1800, 50}, "名称", palette::white, kWatchlistFontPoints, false);

    const std::vector<WatchRecord>& records = list.records();
    const auto n = static_cast<long long>(records.size()) - 1;
    WatchlistRows drawn;
    // Only the rows a click inside the panel can reach: a watchlist of a whole
    // market would otherwise spend most of a redraw on text below the edge.
    const long long reachable = rowsReachable(surface.innerHeightTwips());
    int row = 0;
    for (long long i = n - std::max(watchlistTop, 0); i >= 0 && row < reachable; --i, ++row) {
        const WatchRecord& record = records[static_cast<std::size_t>(i)];
        surface.text({150, rowTop(row)}, " " + std::to_string(row) + "   " + record.code, palette::white,
                     kWatchlistFontPoints, false);
        surface.text({1600, rowTop(row)}, record.name, palette::white, kWatchlistFontPoints, false);
        drawn.rows.push_back(record);
    }
    drawn.scrollMaximum = static_cast<int>(std::min<long long>(n + 10, INT_MAX));
    return drawn;
}

int watchlistTopFromScroll(int value) {
    return value > 1 ? value - 1 : 0;
}

int clickedRow(double yTwips) {
    double row = std::floor((yTwips - kWatchlistRowPitch) / kWatchlistRowPitch);
    // NaN fails both comparisons and lands on the top row.
    if (!(row > 0)) return 0;
    if (row >= INT_MAX) return INT_MAX;
    return static_cast<int>(row);
}

TwipsRect clickMarker(int row) {
    return {{1, rowTop(row)}, {150, rowTop(row) + 200}};
}

void drawClickMarker(Surface& surface, int row) {
    TwipsRect marker = clickMarker(row);
    surface.rect(marker.topLeft, marker.bottomRight, kWatchlistBand);
}

std::optional<WatchRecord> recordAtClick(const WatchlistRows& drawn, double yTwips) {
    auto row = static_cast<std::size_t>(clickedRow(yTwips));
    if (row >= drawn.rows.size()) return std::nullopt;
    return drawn.rows[row];
}

}  // namespace zorvik
