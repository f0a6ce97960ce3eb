#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace zorvik {

/// How many alert notifications may go out: one per security within
/// `perSecurityMs`, and `perWindow` in all within any `windowMs`.
struct FloodLimits {
    std::int64_t perSecurityMs = 10'000;
    int perWindow = 20;
    std::int64_t windowMs = 60'000;
};

/// Decides which alert notifications go out now and counts those held back,
/// so that a burst of alerts gives a few notifications and one summary of the
/// rest instead of a stack nobody can read. Times are milliseconds on a clock
/// that does not go back, passed in by the caller.
class FloodGate {
public:
    /// A `perWindow` below 1 is taken as 1.
    explicit FloodGate(FloodLimits limits = {});

    /// True: a notification about `symbol` may go out at `nowMs`, and is
    /// counted as gone. False: it is held back and counted for the summary.
    bool admit(const std::string& symbol, std::int64_t nowMs);

    /// Notifications held back since the last summary.
    int held() const { return m_held; }
    /// When the summary of the held notifications may go out: once the
    /// limits allow the first of them and there is room in the window.
    /// Nothing while none is held.
    std::optional<std::int64_t> summaryDue() const;
    /// The number the summary is to give when it may go out at `nowMs`; the
    /// summary is then counted as gone and the count starts again. Nothing
    /// when none is held or it is too early.
    std::optional<int> takeSummary(std::int64_t nowMs);

private:
    // From when one more notification fits in the window.
    std::int64_t windowRoomAt() const;
    void record(std::int64_t nowMs);

    FloodLimits m_limits;
    std::map<std::string, std::int64_t> m_lastSent;
    std::deque<std::int64_t> m_sent;  // the latest perWindow times a notification went out
    int m_held = 0;
    std::int64_t m_firstHeldAllowed = 0;  // the earliest a held one's own security allows it
};

/// The summary notification's title: "另有 3 条预警".
std::string heldAlertsSummary(int count);

}  // namespace zorvik
