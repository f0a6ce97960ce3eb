#include "alerts/price_rule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvik {
namespace {

// Prices are decimals of two places held in doubles: a comparison with the
// band's edge allows for the last bit.
constexpr double kSlack = 1e-9;

// Whether the step from `previous` to `price` crosses the level the way the
// alert waits for.
bool crosses(AlertKind kind, double level, double previous, double price) {
    if (kind == AlertKind::Above) return previous <= level && level < price;
    return previous >= level && level > price;
}

// Whether `price` lies back beyond the band, on the side the alert crosses from.
bool backBeyondBand(AlertKind kind, double level, double price) {
    const double band = rearmBand(level);
    if (kind == AlertKind::Above) return price <= level - band + kSlack;
    return price >= level + band - kSlack;
}

std::string priceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

}  // namespace

double rearmBand(double level) {
    return std::max(level * 0.003, kPriceTick);
}

PriceStep observePrice(const Alert& alert, double price, const DateTime& at) {
    PriceStep step{PriceStep::Outcome::Ignored, alert};
    if (!isPriceAlert(alert) || !(price > 0) || !std::isfinite(price)) return step;
    if (alert.lastPrice && at < alert.lastPrice->at) return step;
    const std::optional<PriceSight> previous = alert.lastPrice;
    step.alert.lastPrice = PriceSight{price, at};
    step.outcome = PriceStep::Outcome::Observed;
    if (!previous) return step;
    if (alert.armed) {
        if (crosses(alert.kind, alert.level, previous->price, price)) {
            step.alert.armed = false;
            step.outcome = PriceStep::Outcome::Fired;
        }
    } else if (backBeyondBand(alert.kind, alert.level, price)) {
        step.alert.armed = true;
        step.outcome = PriceStep::Outcome::Rearmed;
    }
    return step;
}

std::optional<std::string> priceAlertRefusal(AlertKind kind, double level, std::optional<double> lastPrice) {
    if (kind == AlertKind::Trend) return "趋势预警没有价位";
    if (!std::isfinite(level) || !(level > 0) || level > kLargestQuoteNumber)
        return "价位须为正数：" + priceText(level);
    if (!lastPrice || !(*lastPrice > 0)) return std::nullopt;
    if (kind == AlertKind::Above && *lastPrice > level)
        return "现价 " + priceText(*lastPrice) + " 已在 " + priceText(level) + " 之上，无法上穿；可改设下穿";
    if (kind == AlertKind::Below && *lastPrice < level)
        return "现价 " + priceText(*lastPrice) + " 已在 " + priceText(level) + " 之下，无法下穿；可改设上穿";
    return std::nullopt;
}

}  // namespace zorvik
