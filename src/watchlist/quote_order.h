#pragma once

#include <functional>
#include <optional>
#include <string>

#include "quotes/quote_refresh.h"
#include "watchlist/watchlist.h"

namespace zorvik {

/// The quote shown for a symbol, or null while none is known.
using QuoteLookup = std::function<const QuoteShown*(const std::string& symbol)>;

/// The quote columns a click on the panel's header sorts by.
enum class QuoteSortKey { None, Price, Percent, Change };

/// How the watchlist panel orders its rows: by the watchlist's own order
/// (key None), or by a quote column, largest first when `descending`.
struct QuoteSort {
    QuoteSortKey key = QuoteSortKey::None;
    bool descending = true;
    bool operator==(const QuoteSort&) const = default;
};

/// The order after a click on the header of `clicked`: a first click sorts
/// by it largest first, the next smallest first, the third goes back to the
/// watchlist's own order.
QuoteSort nextQuoteSort(QuoteSort current, QuoteSortKey clicked);

/// The value a row is sorted by: nothing without a quote, or when suspended
/// or without a change (such rows go last whichever way, in their own order).
std::optional<double> quoteSortValue(const QuoteShown* shown, QuoteSortKey key);

/// The list as the panel shows it: `list` itself for key None; else its
/// records in a new list whose shown order (newest index first, as DRAW_MY,
/// paging and clicks read it) is the sorted order. Ties keep the watchlist's
/// own order. The watchlist itself (my.txt) is never reordered.
Watchlist sortedWatchlist(const Watchlist& list, QuoteSort sort, const QuoteLookup& quote);

}  // namespace zorvik
