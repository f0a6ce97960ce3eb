#pragma once

#include <optional>
#include <vector>

#include "chart/surface.h"
#include "watchlist/quote_order.h"
#include "watchlist/watch_record.h"
#include "watchlist/watchlist.h"

namespace zorvik {

/// What DRAW_MY drew. Rows are the records shown, top row first (the newest
/// record not scrolled past), down to the panel's bottom edge; the scroll
/// bar's maximum is the highest index of the list + 10.
struct WatchlistRows {
    std::vector<WatchRecord> rows;
    int scrollMaximum = 0;
};

/// Two opposite corners of a rectangle, in twips from the panel's top-left
/// corner, y downwards.
struct TwipsRect {
    Point topLeft;
    Point bottomRight;
    bool operator==(const TwipsRect&) const = default;
};

/// Size in points of every text of the panel.
inline constexpr double kWatchlistFontPoints = 10.5;
/// Background, band and marker colours of the panel.
inline constexpr Rgb kWatchlistBand{0, 128, 128};
/// Row r's text starts at kWatchlistRowPitch * r + kWatchlistFirstRowTop twips.
inline constexpr double kWatchlistRowPitch = 350;
inline constexpr double kWatchlistFirstRowTop = 400;

/// Redraws the whole panel on a surface in twips from its top-left corner
/// (y downwards; no user scale is set): the header band with "代码" and
/// "名称", then one row per record from index n − watchlistTop down to 0,
/// row r with its text top at 350r + 400, as far as the panel reaches: rows
/// from the first whose click band (350r + 350 on) starts at or below the
/// surface's bottom edge on are neither drawn nor listed. A negative
/// watchlistTop counts as 0; one beyond the newest record leaves only the header.
WatchlistRows DRAW_MY(Surface& surface, const Watchlist& list, int watchlistTop);

/// Widths of the panel in twips: plain (the quote columns off), with
/// the 现价 and 涨幅 columns, and with 涨跌 as well.
inline constexpr double kWatchlistPlainWidth = 3255;
inline constexpr double kWatchlistQuotesWidth = 5900;
inline constexpr double kWatchlistWideQuotesWidth = 7100;
/// A panel at least this wide (halfway between the two widths, so that a
/// width rounded to whole pixels still counts) shows 涨跌.
inline constexpr double kWideQuotesPanel = (kWatchlistQuotesWidth + kWatchlistWideQuotesWidth) / 2;
/// Right edges of the quote columns, in twips from the panel's left edge.
inline constexpr double kPriceColumnRight = 4400;
inline constexpr double kPercentColumnRight = 5700;
inline constexpr double kChangeColumnRight = 6900;

/// What the panel shows of the market while 设置/显示行情 is on.
struct WatchlistQuotes {
    QuoteLookup quote;  ///< the quote shown for a symbol
    QuoteSort sort;     ///< marked at its column's header
};

/// One row's quote cells as the panel prints them, and their colour: the
/// price with two decimals, 涨幅 ("1.06%") and 涨跌 ("0.11"), red above the
/// previous close, green below, white at it; grey for a quote read from the
/// store and not refreshed since; "—" in each while no quote is known;
/// "停牌" as the price of a suspended security, with 涨幅 and 涨跌 empty.
struct QuoteCells {
    std::string price;
    std::string percent;
    std::string change;
    Rgb color;
    bool operator==(const QuoteCells&) const = default;
};
QuoteCells quoteCells(const QuoteShown* shown);

/// DRAW_MY with the quote columns, on a panel kWatchlistQuotesWidth or more
/// wide: the same header band (reaching the panel's right edge), codes,
/// names and rows, then right-aligned at their columns' right edges the
/// headers "现价" and "涨幅" (and "涨跌" on a panel of at least
/// kWideQuotesPanel), the sorted one marked "↓" or "↑", and each
/// row's quoteCells.
WatchlistRows drawWatchlistWithQuotes(Surface& surface, const Watchlist& list, int watchlistTop,
                                      const WatchlistQuotes& quotes);

/// The quote column whose header (the band above the first row, y below
/// 350 twips) lies under a click at (x, y) twips on a panel `panelWidthTwips`
/// wide that shows the quote columns; None elsewhere.
QuoteSortKey quoteHeaderAt(double xTwips, double yTwips, double panelWidthTwips);

/// WatchlistTop for a scroll bar value: value − 1, at least 0.
int watchlistTopFromScroll(int value);

/// Screen row of a click at y twips: floor((y − 350) / 350), at least 0, so
/// a click on the header selects the top row.
int clickedRow(double yTwips);

/// The click marker of screen row r: (1, 350r + 400) to (150, 350r + 600).
TwipsRect clickMarker(int row);

/// Draws the click marker of a row in the band colour (the panel is not
/// cleared, so earlier markers stay until the next redraw).
void drawClickMarker(Surface& surface, int row);

/// The record under a click at y twips, or nothing when the click lies below
/// the last drawn row or the panel shows no row; such a click is ignored.
std::optional<WatchRecord> recordAtClick(const WatchlistRows& drawn, double yTwips);

}  // namespace zorvik
