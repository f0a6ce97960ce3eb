#include "barstore/sound_reply.h"

#include <cmath>

namespace zorvik {
namespace {

bool isSoundPrice(const std::optional<double>& cell) {
    return cell && std::isfinite(*cell) && *cell > 0.0;
}

bool isSoundVolume(const std::optional<double>& cell) {
    return !cell || (std::isfinite(*cell) && !std::signbit(*cell));
}

}  // namespace

bool isSoundBar(const Bar& bar) {
    return bar.date && isCalendarDateTime(*bar.date) && isSoundPrice(bar.open) && isSoundPrice(bar.high) &&
           isSoundPrice(bar.low) && isSoundPrice(bar.close) && isSoundVolume(bar.volume);
}

bool isSoundReply(const BarTable& reply) {
    if (reply.rows.empty()) return false;
    const DateTime* previous = nullptr;
    for (const Bar& bar : reply.rows) {
        if (!isSoundBar(bar) || (previous && !(*previous < *bar.date))) return false;
        previous = &*bar.date;
    }
    return true;
}

}  // namespace zorvik
