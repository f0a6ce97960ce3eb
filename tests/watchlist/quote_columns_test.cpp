/*
 * Tests the quote columns of the watchlist. They cover the header's click cycle and the sorting of
 * shown rows by quotes found through a lookup. They also cover paging over the sorted order, the
 * text and colour of each quote cell, and the drawing with quotes compared with the plain DRAW_MY
 * drawing. Market supplies five records and quotes for four of them. Its lookup returns pointers
 * into Market's own map, so a Market must outlive every lookup taken from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "chart/recording_surface.h"
#include "watchlist/quote_order.h"
#include "watchlist/watchlist_paging.h"
#include "watchlist/watchlist_panel.h"

namespace zorvik {
namespace {

QuoteShown shownAt(const std::string& symbol, double price, double previousClose, bool fromStore = false) {
    // The name is "名" plus the symbol from its sixth character on, e.g. "名01" for sh600001.
    // previousClose and price are each passed twice.
    return QuoteShown{Quote{symbol,
                            "名" + symbol.substr(5),
                            {2026, 12, 11, 15, 0, 3},
                            price,
                            previousClose,
                            previousClose,
                            price,
                            price,
                            1,
                            1},
                      fromStore, fromStore ? std::nullopt : std::optional<UnixSeconds>(1)};
}

// Oldest first: sh600001 (+1 %), sh600002 (no quote), sh600003 (-2 %),
// sh600004 (+3 %), sh600005 (suspended); shown newest first.
struct Market {
    // The records are listed oldest first and shown newest first, so sh600005 takes the top row.
    Watchlist list{std::vector<WatchRecord>{{"600001", "A", "sh600001"},
                                            {"600002", "B", "sh600002"},
                                            {"600003", "C", "sh600003"},
                                            {"600004", "D", "sh600004"},
                                            {"600005", "E", "sh600005"}}};
    // These give +1 % (10.10 on 10.00), −2 % (9.80 on 10.00) and +3 % (5.15 on 5.00); price 0
    // marks sh600005 suspended. sh600002 has no entry, so the lookup returns nullptr for it.
    std::map<std::string, QuoteShown> quotes{{"sh600001", shownAt("sh600001", 10.10, 10.00)},
                                             {"sh600003", shownAt("sh600003", 9.80, 10.00)},
                                             {"sh600004", shownAt("sh600004", 5.15, 5.00)},
                                             {"sh600005", shownAt("sh600005", 0, 8.00)}};
    QuoteLookup lookup() const {
        return [this](const std::string& symbol) -> const QuoteShown* {
            const auto found = quotes.find(symbol);
            return found == quotes.end() ? nullptr : &found->second;
        };
    }
};

std::vector<std::string> shownSymbols(const Watchlist& list) {
    std::vector<std::string> symbols;
    for (int row = 0; row < static_cast<int>(list.size()); ++row)
        symbols.push_back(recordAtShownRow(list, row).symbol);
    return symbols;
}

TEST(QuoteColumns, AHeaderClickSortsDownThenUpThenBack) {
    QuoteSort sort;
    // A first click on a key sorts it down (true), a second sorts it up, and a third clears the
    // sort. A click on another key always starts that key sorting down.
    sort = nextQuoteSort(sort, QuoteSortKey::Percent);
    EXPECT_EQ(sort, (QuoteSort{QuoteSortKey::Percent, true}));
    sort = nextQuoteSort(sort, QuoteSortKey::Percent);
    EXPECT_EQ(sort, (QuoteSort{QuoteSortKey::Percent, false}));
    sort = nextQuoteSort(sort, QuoteSortKey::Percent);
    EXPECT_EQ(sort, QuoteSort{});
    sort = nextQuoteSort(QuoteSort{QuoteSortKey::Percent, false}, QuoteSortKey::Price);
    EXPECT_EQ(sort, (QuoteSort{QuoteSortKey::Price, true}));
}

// Rows without a number (no quote, suspended) go last both ways, in the
// watchlist's order; the watchlist itself keeps its order.
TEST(QuoteColumns, SortingOrdersTheShownRowsOnly) {
    const Market market;
    const std::vector<std::string> own{"sh600005", "sh600004", "sh600003", "sh600002", "sh600001"};
    EXPECT_EQ(shownSymbols(market.list), own);
    // Sorting down by percent gives +3, +1 and −2, then the suspended row and the row without a
    // quote, in their shown order.
    EXPECT_EQ(shownSymbols(sortedWatchlist(market.list, {QuoteSortKey::Percent, true}, market.lookup())),
              (std::vector<std::string>{"sh600004", "sh600001", "sh600003", "sh600005", "sh600002"}));
    EXPECT_EQ(shownSymbols(sortedWatchlist(market.list, {QuoteSortKey::Percent, false}, market.lookup())),
              (std::vector<std::string>{"sh600003", "sh600001", "sh600004", "sh600005", "sh600002"}));
    // Sorting down by price gives 10.10, 9.80, 5.15; sorting by change gives +0.15, +0.10, −0.20.
    EXPECT_EQ(shownSymbols(sortedWatchlist(market.list, {QuoteSortKey::Price, true}, market.lookup())),
              (std::vector<std::string>{"sh600001", "sh600003", "sh600004", "sh600005", "sh600002"}));
    EXPECT_EQ(shownSymbols(sortedWatchlist(market.list, {QuoteSortKey::Change, true}, market.lookup())),
              (std::vector<std::string>{"sh600004", "sh600001", "sh600003", "sh600005", "sh600002"}));
    EXPECT_EQ(shownSymbols(sortedWatchlist(market.list, {}, market.lookup())), own);
    // sortedWatchlist returns a new list and leaves the one it was given in its own order.
    EXPECT_EQ(shownSymbols(market.list), own);
}

// Page Down and Page Up follow the order shown, wrapping at its ends.
TEST(QuoteColumns, PagingFollowsTheSortedOrder) {
    const Market market;
    const Watchlist sorted = sortedWatchlist(market.list, {QuoteSortKey::Percent, true}, market.lookup());
    auto next = [&](const std::string& from, int step) {
        // The symbol is passed as the security on screen, with no mark and no deleted row.
        const std::optional<int> row = pagedRow(sorted, PagingStart{from, std::nullopt, std::nullopt}, step);
        return row ? recordAtShownRow(sorted, *row).symbol : std::string("none");
    };
    EXPECT_EQ(next("sh600004", 1), "sh600001");
    EXPECT_EQ(next("sh600001", 1), "sh600003");
    EXPECT_EQ(next("sh600003", 1), "sh600005");
    EXPECT_EQ(next("sh600002", 1), "sh600004");  // wraps
    EXPECT_EQ(next("sh600004", -1), "sh600002");
}

TEST(QuoteColumns, CellsAndColours) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, white{255, 255, 255}, grey{128, 128, 128};
    EXPECT_EQ(quoteCells(nullptr), (QuoteCells{"—", "—", "—", white}));
    const QuoteShown up = shownAt("sh600000", 10.52, 10.41);
    // The change is 0.11 and 0.11 / 10.41 = 1.0567 %, which shows as 1.06 %; rising is red.
    EXPECT_EQ(quoteCells(&up), (QuoteCells{"10.52", "1.06%", "0.11", red}));
    const QuoteShown down = shownAt("sh600000", 10.41, 10.52);
    // −0.11 / 10.52 = −1.0456 % shows as −1.05 %; falling is green.
    EXPECT_EQ(quoteCells(&down), (QuoteCells{"10.41", "-1.05%", "-0.11", green}));
    const QuoteShown flat = shownAt("sh600000", 8, 8);
    EXPECT_EQ(quoteCells(&flat), (QuoteCells{"8.00", "0.00%", "0.00", white}));
    const QuoteShown suspended = shownAt("sh600000", 0, 8);
    // A price of 0 shows 停牌 and leaves the percent and change cells empty.
    EXPECT_EQ(quoteCells(&suspended), (QuoteCells{"停牌", "", "", white}));
    const QuoteShown stored = shownAt("sh600000", 10.52, 10.41, true);
    EXPECT_EQ(quoteCells(&stored).color, grey);
}

// The columns stand after the names, 涨跌 only on a wide panel; the sorted
// header is marked; codes, names and rows are DRAW_MY's.
TEST(QuoteColumns, ThePanelWithQuotes) {
    const Market market;
    // The wide panel as a screen gives it: 473 pixels of 15 twips.
    for (double width : {kWatchlistQuotesWidth, kWatchlistWideQuotesWidth - 5}) {
        SCOPED_TRACE(width);
        RecordingSurface surface(width, 3000);
        const WatchlistRows rows = drawWatchlistWithQuotes(surface, market.list, 0,
                                                           {market.lookup(), {QuoteSortKey::Percent, true}});
        RecordingSurface plain(width, 3000);
        const WatchlistRows plainRows = DRAW_MY(plain, market.list, 0);
        EXPECT_EQ(rows.rows, plainRows.rows);
        const std::vector<std::string> texts = surface.texts();
        const std::vector<std::string> plainTexts = plain.texts();
        ASSERT_GT(texts.size(), plainTexts.size());
        // The plain drawing's texts must form the exact prefix of the quote drawing's texts.
        EXPECT_TRUE(std::equal(plainTexts.begin(), plainTexts.end(), texts.begin()));
        auto has = [&](const std::string& text) { return std::count(texts.begin(), texts.end(), text) > 0; };
        EXPECT_TRUE(has("现价"));
        EXPECT_TRUE(has("涨幅↓"));
        EXPECT_EQ(has("涨跌"), width > kWatchlistQuotesWidth);
        EXPECT_TRUE(has("停牌"));
        EXPECT_TRUE(has("3.00%"));
        EXPECT_EQ(has("0.15"), width > kWatchlistQuotesWidth);
        for (const DrawCall& call : surface.textCalls()) {
            if (call.text == "5.15") {
                EXPECT_EQ(call.color, (Rgb{255, 0, 0}));
                // The 5.15 price is red and right-aligned, its text ending at kPriceColumnRight.
                EXPECT_DOUBLE_EQ(call.points[0].x + surface.textWidthTwips("5.15", call.size, false),
                                 kPriceColumnRight);
            }
        }
    }
    // quoteHeaderAt takes a click's x, y and the panel width. At the narrow width x 6500 hits no
    // header, while the wide panel places the change header there.
    EXPECT_EQ(quoteHeaderAt(4000, 100, kWatchlistQuotesWidth), QuoteSortKey::Price);
    EXPECT_EQ(quoteHeaderAt(5500, 100, kWatchlistQuotesWidth), QuoteSortKey::Percent);
    EXPECT_EQ(quoteHeaderAt(6500, 100, kWatchlistQuotesWidth), QuoteSortKey::None);
    EXPECT_EQ(quoteHeaderAt(6500, 100, kWatchlistWideQuotesWidth - 5), QuoteSortKey::Change);
    // y 500 is a row rather than the header line, and x 1000 is the code header, which does not
    // sort.
    EXPECT_EQ(quoteHeaderAt(4000, 500, kWatchlistQuotesWidth), QuoteSortKey::None);  // a row
    EXPECT_EQ(quoteHeaderAt(1000, 100, kWatchlistQuotesWidth), QuoteSortKey::None);  // 代码
}

}  // namespace
}  // namespace zorvik
