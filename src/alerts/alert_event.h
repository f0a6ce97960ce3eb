#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "alerts/alert.h"

namespace zorvik {

/// One firing of an alert, as the record (预警记录) lists it and the
/// notification tells it.
struct AlertEvent {
    std::int64_t id = 0;  ///< 0 until the store has taken it
    std::int64_t alertId = 0;
    std::string symbol{};
    std::string name{};
    AlertKind kind = AlertKind::Above;
    UnixSeconds firedAt = 0;  ///< when the program fired it
    DateTime observedAt{};    ///< the quote's time, or the completed bar's date
    /// Set when the cross happened while the program was closed: the time of
    /// the last observation before, on the other side of the level or trend.
    std::optional<DateTime> previousObservedAt{};
    double price = 0;  ///< the price seen (a trend event: the bar's close, 0 when unknown)
    double level = 0;  ///< a price event's level
    // A trend event: what turned, in which period, to which direction.
    TrendSubject subject = TrendSubject::Main;
    AlertPeriod period = AlertPeriod::Minutes30;
    int direction = 0;
    bool seen = false;  ///< the user has looked at the security since
    bool operator==(const AlertEvent&) const = default;
};

}  // namespace zorvik
