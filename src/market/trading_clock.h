#pragma once

#include <cstdint>
#include <optional>

namespace zorvik {

/// Seconds since 1970-01-01 00:00:00 UTC.
using UnixSeconds = std::int64_t;

/// True while a trading session of the Shanghai and Shenzhen exchanges runs:
/// Monday to Friday, 09:30–11:30 and 13:00–15:00 China Standard Time (UTC+8),
/// whatever the machine's time zone. Holidays are not known and count as
/// trading days. The close itself is outside the session.
bool inTradingSession(UnixSeconds now);

/// The close (11:30 or 15:00 China Standard Time) of the newest session that
/// has ended at or before `now`.
UnixSeconds latestSessionClose(UnixSeconds now);

/// Seconds after a close before the session's final bars can be fetched: the
/// closing call auction's prices are published a little after the close.
inline constexpr UnixSeconds kCloseGraceSeconds = 180;

/// The newest moment at or before `now` that lies kCloseGraceSeconds after a
/// session's close: bars fetched at or after it are that session's final ones.
UnixSeconds latestFinalBarsTime(UnixSeconds now);

/// The one-minute rule: never refreshed, or refreshed `maxAge` seconds or
/// more before `now`.
bool minuteRuleDue(std::optional<UnixSeconds> lastRefreshed, UnixSeconds now, UnixSeconds maxAge = 60);

/// Whether stored bars refreshed at `lastRefreshed` are older than the market:
/// never refreshed; during a session, by the one-minute rule (minuteRuleDue);
/// otherwise, refreshed before latestFinalBarsTime(now).
bool refreshDue(std::optional<UnixSeconds> lastRefreshed, UnixSeconds now, UnixSeconds maxAge = 60);

}  // namespace zorvik
