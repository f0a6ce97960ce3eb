#pragma once

#include "market/trading_clock.h"

namespace zorvik::qtest {

/// Friday 2025-12-12, the session the stand-in's bars and the window tests' clocks are set on.
inline constexpr UnixSeconds kFridayClose = 1765522800;    // 15:00 China Standard Time
inline constexpr UnixSeconds kFridayMorning = 1765504800;  // 10:00 China Standard Time

}  // namespace zorvik::qtest
