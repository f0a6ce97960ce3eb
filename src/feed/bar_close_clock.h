#pragma once

#include "market/trading_clock.h"

namespace zorvik {

/// The newest moment at or before `now` at which a 30-minute bar's final
/// prices can be had: kCloseGraceSeconds after 10:00, 10:30, 11:00, 11:30,
/// 13:30, 14:00, 14:30 or 15:00 China Standard Time on a weekday. Every
/// 60-minute and day bar ends at one of these, so a check run whenever this
/// moves on sees every completed bar of the three periods.
UnixSeconds latestBarClose(UnixSeconds now);

}  // namespace zorvik
