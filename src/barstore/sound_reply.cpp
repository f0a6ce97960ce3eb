/*
 * Checks bars before they are stored: each bar's date and cells against rules for prices and
 * volume, and a whole reply for being non-empty with strictly rising dates.
 */
#include "barstore/sound_reply.h"

#include <cmath>

namespace zorvik {
namespace {

bool isSoundPrice(const std::optional<double>& cell) {
    return cell && std::isfinite(*cell) && *cell > 0.0;
}

bool isSoundVolume(const std::optional<double>& cell) {
    // An absent volume passes; signbit rejects -0.0 as well as negative values, which a plain >= 0
    // test would let through.
    return !cell || (std::isfinite(*cell) && !std::signbit(*cell));
}

}  // namespace

bool isSoundBar(const Bar& bar, const DateTime& latest) {
    return bar.date && isCalendarDateTime(*bar.date) && *bar.date <= latest && isSoundPrice(bar.open) &&
           isSoundPrice(bar.high) && isSoundPrice(bar.low) && isSoundPrice(bar.close) &&
           isSoundVolume(bar.volume);
}

bool isSoundReply(const BarTable& reply, const DateTime& latest) {
    if (reply.rows.empty()) return false;
    const DateTime* previous = nullptr;
    for (const Bar& bar : reply.rows) {
        // Equal neighbouring dates fail too, since !(previous < date) rejects ties as well as
        // falls.
        if (!isSoundBar(bar, latest) || (previous && !(*previous < *bar.date))) return false;
        previous = &*bar.date;
    }
    return true;
}

}  // namespace zorvik
