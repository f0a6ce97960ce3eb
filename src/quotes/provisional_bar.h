#pragma once

#include <optional>

#include "market/bar_table.h"
#include "market/trading_clock.h"
#include "quotes/quote_refresh.h"

namespace zorvik {

/// Day bars that agree with `quote`: when the quote is of the newest bar's
/// day, that bar takes its price as close and its high or low reach the
/// price where it lies beyond them; when it is of a later day, a bar of
/// that day is added (open, high and low from the quote, reaching the
/// price; close the price; volume the quote's lots). A provisional bar: the
/// next download replaces it. A suspended quote or one of an earlier day
/// changes nothing.
BarTable withQuote(const BarTable& dayBars, const Quote& quote);

/// Whether the quote shown for a day series is newer than its bars: during
/// a trading session at `now`, a quote received this run (not from the
/// store) at or after the moment the series' last download began
/// (`barsRefreshedAt`; nothing: never refreshed this run).
bool quoteIsNewerThanBars(const QuoteShown& shown, std::optional<UnixSeconds> barsRefreshedAt,
                          UnixSeconds now);

}  // namespace zorvik
