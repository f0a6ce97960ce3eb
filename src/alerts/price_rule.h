#pragma once

#include <optional>
#include <string>

#include "alerts/alert.h"
#include "market/quote.h"

namespace zorvik {

/// The smallest price step: one fen for a stock, 0.01 point for an index.
inline constexpr double kPriceTick = 0.01;

/// How far the price must go back past the level before a fired alert
/// re-arms by itself: 0.3 % of the level, at least one tick.
double rearmBand(double level);

/// What one quote does to a price alert.
struct PriceStep {
    enum class Outcome {
        Ignored,   ///< no observation: suspended (price 0), older than the last one, or not a price alert
        Observed,  ///< the new last observation; nothing else changed
        Fired,     ///< it crossed the level while armed; the alert now waits
        Rearmed,   ///< it went back beyond the band while waiting; armed again
    };
    Outcome outcome = Outcome::Ignored;
    /// The alert's state after the quote (lastPrice, armed); unchanged when Ignored.
    Alert alert;
};

/// Applies a quote's price, seen at `at`, to a price alert. A cross is a
/// change of side between the last observation and this one: for 上穿
/// previous ≤ level < price, for 下穿 previous ≥ level > price. The first
/// observation only records the price. Does not touch lastFired.
PriceStep observePrice(const Alert& alert, double price, const DateTime& at);

/// Why a price alert cannot be set at `level` given the last known price,
/// in words for the user; nothing when it can. A level is refused when it
/// is not a positive finite price, or the price is already past it (for
/// 上穿: price > level), since it could then never cross it.
std::optional<std::string> priceAlertRefusal(AlertKind kind, double level, std::optional<double> lastPrice);

}  // namespace zorvik
