/*
 * Draws the watchlist panel in twips and maps clicks back to what was drawn. DRAW_MY paints the
 * header and the rows from the newest record down, and returns the records it listed.
 * drawWatchlistWithQuotes lays the quote columns over that result. recordAtClick and the click
 * marker index into the returned rows by screen row, so they refer to the last redraw.
 */
#include "watchlist/watchlist_panel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "chart/chart_palette.h"
#include "quotes/quote_change.h"

namespace zorvik {
namespace {

double rowTop(int row) {
    return kWatchlistRowPitch * row + kWatchlistFirstRowTop;
}

// Rows whose click band (350 twips from 350r + 350, see clickedRow) starts
// above the bottom edge; every row whose text could show is among them.
long long rowsReachable(double panelHeightTwips) {
    // Height 1000: ceil(1000/350) − 1 = 2, covering rows 0 and 1, whose bands start at 350 and
    // 700; row 2's band would start at 1050.
    const double rows = std::ceil(panelHeightTwips / kWatchlistRowPitch) - 1;
    // The negated test also turns a NaN height into 0 rows, and the cap keeps the cast in range.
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
    // Starts watchlistTop records below the newest and walks toward index 0. With 5 records and
    // top 2, indexes 2, 1 and 0 go on rows 0, 1 and 2. A top beyond n starts below 0 and draws no
    // row.
    for (long long i = n - std::max(watchlistTop, 0); i >= 0 && row < reachable; --i, ++row) {
        const WatchRecord& record = records[static_cast<std::size_t>(i)];
        // The number printed is the screen row, not the record's index.
        surface.text({150, rowTop(row)}, " " + std::to_string(row) + "   " + record.code, palette::white,
                     kWatchlistFontPoints, false);
        surface.text({1600, rowTop(row)}, record.name, palette::white, kWatchlistFontPoints, false);
        drawn.rows.push_back(record);
    }
    // Computed in long long and clamped before narrowing to int.
    drawn.scrollMaximum = static_cast<int>(std::min<long long>(n + 10, INT_MAX));
    return drawn;
}

QuoteCells quoteCells(const QuoteShown* shown) {
    if (!shown) return {"—", "—", "—", palette::white};
    const Rgb grey{128, 128, 128};
    const Quote& quote = shown->quote;
    if (quote.suspended()) return {"停牌", "", "", shown->fromStore ? grey : palette::white};
    const std::optional<QuoteChange> change = quoteChange(quote);
    if (!change) return {quotePriceText(quote.price), "—", "—", shown->fromStore ? grey : palette::white};
    // A record from the store is grey whatever its direction.
    const Rgb color = shown->fromStore        ? grey
                      : change->direction > 0 ? palette::rising
                      : change->direction < 0 ? palette::falling
                                              : palette::white;
    return {quotePriceText(quote.price), percentChangeText(*change), changeText(*change), color};
}

WatchlistRows drawWatchlistWithQuotes(Surface& surface, const Watchlist& list, int watchlistTop,
                                      const WatchlistQuotes& quotes) {
    WatchlistRows drawn = DRAW_MY(surface, list, watchlistTop);
    const double width = surface.innerWidthTwips();
    // DRAW_MY's band stops at 5000 twips; this extends it across a wider panel.
    if (width > 5000) surface.rect({5000, 1}, {width, 300}, kWatchlistBand);
    const bool wide = width >= kWideQuotesPanel;
    auto rightAligned = [&](double right, double y, const std::string& text, Rgb color) {
        // Empty cells, such as a suspended security's change columns, draw nothing.
        if (text.empty()) return;
        surface.text({right - surface.textWidthTwips(text, kWatchlistFontPoints, false), y}, text, color,
                     kWatchlistFontPoints, false);
    };
    auto header = [&](QuoteSortKey key, const char* caption) {
        std::string text = caption;
        if (quotes.sort.key == key) text += quotes.sort.descending ? "↓" : "↑";
        return text;
    };
    rightAligned(kPriceColumnRight, 50, header(QuoteSortKey::Price, "现价"), palette::white);
    rightAligned(kPercentColumnRight, 50, header(QuoteSortKey::Percent, "涨幅"), palette::white);
    if (wide) rightAligned(kChangeColumnRight, 50, header(QuoteSortKey::Change, "涨跌"), palette::white);
    for (std::size_t row = 0; row < drawn.rows.size(); ++row) {
        const QuoteCells cells = quoteCells(quotes.quote ? quotes.quote(drawn.rows[row].symbol) : nullptr);
        const double y = rowTop(static_cast<int>(row));
        rightAligned(kPriceColumnRight, y, cells.price, cells.color);
        rightAligned(kPercentColumnRight, y, cells.percent, cells.color);
        if (wide) rightAligned(kChangeColumnRight, y, cells.change, cells.color);
    }
    return drawn;
}

QuoteSortKey quoteHeaderAt(double xTwips, double yTwips, double panelWidthTwips) {
    // The negated comparisons also reject NaN. Price covers x 3300 to 4500, percent up to 5800,
    // and change up to 7050, the last only on a wide panel.
    if (!(yTwips < kWatchlistRowPitch) || !(xTwips >= kPriceColumnRight - 1100)) return QuoteSortKey::None;
    if (xTwips < kPriceColumnRight + 100) return QuoteSortKey::Price;
    if (xTwips < kPercentColumnRight + 100) return QuoteSortKey::Percent;
    if (panelWidthTwips >= kWideQuotesPanel && xTwips < kChangeColumnRight + 150) return QuoteSortKey::Change;
    return QuoteSortKey::None;
}

int watchlistTopFromScroll(int value) {
    // Scroll values 0 and 1 both give top 0; a value of 5 gives 4.
    return value > 1 ? value - 1 : 0;
}

int clickedRow(double yTwips) {
    // y = 700 gives floor(350/350) = 1; y = 349 gives −1, which becomes 0 below.
    double row = std::floor((yTwips - kWatchlistRowPitch) / kWatchlistRowPitch);
    // NaN fails both comparisons and lands on the top row.
    if (!(row > 0)) return 0;
    // Clamped before the cast so a huge y cannot overflow int.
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
    // The row is non-negative, so the cast is exact; any row past the drawn ones falls out at the
    // size check.
    auto row = static_cast<std::size_t>(clickedRow(yTwips));
    if (row >= drawn.rows.size()) return std::nullopt;
    return drawn.rows[row];
}

}  // namespace zorvik
