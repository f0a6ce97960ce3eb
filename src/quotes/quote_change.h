#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "market/quote.h"

namespace zorvik {

/// 涨跌 and 涨幅 of a quote against its previous close, computed from the
/// price and the previous close alone (the service's own fields 31 and 32
/// are never read at run time): both in hundredths, rounded half away from
/// zero in integer arithmetic on the prices in thousandths, so that a tie
/// rounds the same way for a rise and a fall.
struct QuoteChange {
    std::int64_t changeCents = 0;        ///< 涨跌 in hundredths of a yuan (or point)
    std::int64_t percentHundredths = 0;  ///< 涨幅 in hundredths of a per cent
    int direction = 0;  ///< the price above (+1), below (−1) or at (0) the previous close, unrounded
    bool operator==(const QuoteChange&) const = default;
};

/// The change of `quote`; nothing when it is suspended (price 0) or has no
/// previous close above 0.
std::optional<QuoteChange> quoteChange(const Quote& quote);

/// "10.52": a price with two decimals, as the chart prints a share's.
std::string quotePriceText(double price);
/// "0.11", "-0.30", "0.00": 涨跌 with two decimals.
std::string changeText(const QuoteChange& change);
/// "1.06%", "-0.13%": 涨幅 with two decimals and the per-cent sign.
std::string percentChangeText(const QuoteChange& change);

}  // namespace zorvik
