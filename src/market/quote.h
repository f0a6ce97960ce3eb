#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "market/date_time.h"

namespace zorvik {

/// The last quote of one security, as the quote service sends it and the
/// bar store keeps it. Prices in yuan (index points for an index), the
/// volume in lots (手), the amount in 万元; the time is Beijing time, as the
/// service writes it.
struct Quote {
    std::string symbol;  ///< "sh600000": the key the reply gave the line, checked against its code
    std::string name;    ///< UTF-8
    DateTime time;
    double price = 0;  ///< 0: suspended (停牌)
    double previousClose = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double volume = 0;  ///< lots
    double amount = 0;  ///< 万元

    /// A suspended security trades at no price; its change is no number.
    bool suspended() const { return price == 0; }
    bool operator==(const Quote&) const = default;
};

/// The largest number a sound quote holds.
inline constexpr double kLargestQuoteNumber = 1e12;

/// Whether `name` can be a security's name: 1 to 120 bytes of UTF-8 text
/// without U+FFFD (where bytes failed to decode) or control characters.
bool isQuoteName(std::string_view name);

/// The soundness rule of a quote, for a reply's lines and rows read back
/// from the store alike: a market symbol, a name (isQuoteName), a real date
/// and time, every number finite from 0 to kLargestQuoteNumber.
bool isSoundQuote(const Quote& quote);

}  // namespace zorvik
