#include "quotes/quote_change.h"

#include <cmath>
#include <cstdlib>

namespace zorvik {
namespace {

// Prices come with at most three decimals (funds; shares and indices have
// two): in thousandths they are whole numbers, and the arithmetic is exact.
std::int64_t thousandths(double price) {
    return std::llround(price * 1000.0);
}

// numerator / denominator rounded to a whole number, halves away from zero;
// the denominator is positive.
std::int64_t divideHalfAway(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t magnitude = (std::llabs(numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

std::string hundredthsText(std::int64_t value) {
    const std::int64_t magnitude = std::llabs(value);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude % 100 / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

}  // namespace

std::optional<QuoteChange> quoteChange(const Quote& quote) {
    if (quote.suspended() || !(quote.previousClose > 0) || !std::isfinite(quote.price) ||
        !(quote.price < 1e12) || !(quote.previousClose < 1e12))
        return std::nullopt;
    const std::int64_t price = thousandths(quote.price);
    const std::int64_t close = thousandths(quote.previousClose);
    if (close <= 0) return std::nullopt;
    const std::int64_t difference = price - close;
    QuoteChange change;
    change.changeCents = divideHalfAway(difference, 10);
    // The per cent in hundredths: difference / close × 10000. Prices below
    // 10^12 thousandths keep the product far below 2^63.
    change.percentHundredths = divideHalfAway(difference * 10000, close);
    // The sign of the exact difference, not of the rounded change: 0.004
    // above the close is a rise that rounds to 0.00.
    change.direction = difference > 0 ? 1 : difference < 0 ? -1 : 0;
    return change;
}

std::string quotePriceText(double price) {
    return hundredthsText(divideHalfAway(thousandths(price), 10));
}

std::string changeText(const QuoteChange& change) {
    return hundredthsText(change.changeCents);
}

std::string percentChangeText(const QuoteChange& change) {
    return hundredthsText(change.percentHundredths) + "%";
}

}  // namespace zorvik
