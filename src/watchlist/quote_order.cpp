/*
 * Orders the watchlist panel's rows by a quote column. nextQuoteSort cycles the header state, and
 * quoteSortValue turns each row's quote into a comparable number. sortedWatchlist builds a
 * reordered copy whose shown order follows those numbers, leaving the caller's list untouched.
 */
#include "watchlist/quote_order.h"

#include <algorithm>
#include <vector>

#include "quotes/quote_change.h"

namespace zorvik {

QuoteSort nextQuoteSort(QuoteSort current, QuoteSortKey clicked) {
    if (clicked == QuoteSortKey::None) return {};
    // The cycle for one key runs None, descending, ascending, None; a click on a different key
    // restarts at descending.
    if (current.key != clicked) return {clicked, true};
    if (current.descending) return {clicked, false};
    return {};
}

std::optional<double> quoteSortValue(const QuoteShown* shown, QuoteSortKey key) {
    if (!shown || shown->quote.suspended()) return std::nullopt;
    const std::optional<QuoteChange> change = quoteChange(shown->quote);
    switch (key) {
        case QuoteSortKey::Price:
            return shown->quote.price;
        case QuoteSortKey::Percent:
            if (!change) return std::nullopt;
            return static_cast<double>(change->percentHundredths);
        case QuoteSortKey::Change:
            if (!change) return std::nullopt;
            return static_cast<double>(change->changeCents);
        case QuoteSortKey::None:
            break;
    }
    return std::nullopt;
}

Watchlist sortedWatchlist(const Watchlist& list, QuoteSort sort, const QuoteLookup& quote) {
    if (sort.key == QuoteSortKey::None || !quote) return list;
    // The shown order: newest record first.
    std::vector<WatchRecord> shown(list.records().rbegin(), list.records().rend());
    std::vector<std::optional<double>> values;
    std::vector<std::size_t> order(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        values.push_back(quoteSortValue(quote(shown[i].symbol), sort.key));
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // A row without a value sorts after every row with one, and two such rows compare equal,
        // so stable_sort keeps them in shown order.
        if (!values[a] || !values[b]) return values[a].has_value() && !values[b].has_value();
        return sort.descending ? *values[a] > *values[b] : *values[a] < *values[b];
    });
    // Stored oldest first: the first shown row is the last record.
    std::vector<WatchRecord> records;
    // Walking the order backwards stores the first sorted row as the last record, which the panel
    // shows at the top.
    for (auto it = order.rbegin(); it != order.rend(); ++it) records.push_back(shown[*it]);
    return Watchlist(std::move(records));
}

}  // namespace zorvik
