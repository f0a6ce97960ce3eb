/*
 * Folds a live quote into a copy of the day bars, either by updating the newest bar or by
 * appending a provisional bar for a later day, and judges whether a shown quote is newer than the
 * bars it would be folded into.
 */
#include "quotes/provisional_bar.h"

#include <algorithm>

namespace zorvik {

BarTable withQuote(const BarTable& dayBars, const Quote& quote) {
    // With an empty table or an undated newest bar there is no day to compare the quote with, so
    // the input comes back unchanged.
    if (dayBars.rows.empty() || quote.suspended() || !dayBars.rows.back().date) return dayBars;
    const DateTime day{quote.time.year, quote.time.month, quote.time.day};
    const DateTime& newest = *dayBars.rows.back().date;
    const DateTime newestDay{newest.year, newest.month, newest.day};
    BarTable table = dayBars;
    if (day == newestDay) {
        Bar& bar = table.rows.back();
        bar.close = quote.price;
        bar.high = std::max(bar.high.value_or(quote.price), quote.price);
        bar.low = std::min(bar.low.value_or(quote.price), quote.price);
    } else if (newestDay < day) {
        const double open = quote.open > 0 ? quote.open : quote.price;
        Bar bar;
        bar.date = day;
        bar.open = open;
        bar.high = std::max({quote.high, quote.price, open});
        // A low of 0 counts as absent, as an open of 0 does, so the new bar's low never drops to
        // 0.
        bar.low = std::min({quote.low > 0 ? quote.low : quote.price, quote.price, open});
        bar.close = quote.price;
        bar.volume = quote.volume;
        table.rows.push_back(bar);
    }
    return table;
}

bool quoteIsNewerThanBars(const QuoteShown& shown, std::optional<UnixSeconds> barsRefreshedAt,
                          UnixSeconds now) {
    if (shown.fromStore || !shown.receivedAt || !inTradingSession(now)) return false;
    return !barsRefreshedAt || *shown.receivedAt >= *barsRefreshedAt;
}

}  // namespace zorvik
