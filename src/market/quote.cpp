/*
 * Checks whether a quote's name and every numeric field are plausible before the quote is used or
 * stored.
 */
#include "market/quote.h"

#include <algorithm>
#include <cmath>

#include "market/current_security.h"

namespace zorvik {

bool isQuoteName(std::string_view name) {
    if (name.empty() || name.size() > 120) return false;
    // U+FFFD stands where the GBK decoder met bytes it could not decode.
    if (name.find("\xEF\xBF\xBD") != std::string_view::npos) return false;
    // A byte below 0x20, or 0x7f, rejects the name; bytes of 0x80 and up, which form multibyte
    // UTF-8, pass.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool isSoundQuote(const Quote& quote) {
    if (!isMarketSymbol(quote.symbol) || !isQuoteName(quote.name) || !isCalendarDateTime(quote.time))
        return false;
    for (double value :
         {quote.price, quote.previousClose, quote.open, quote.high, quote.low, quote.volume, quote.amount}) {
        // NaN fails isfinite, so it is rejected like a negative or oversized value.
        if (!std::isfinite(value) || value < 0 || value > kLargestQuoteNumber) return false;
    }
    return true;
}

}  // namespace zorvik
