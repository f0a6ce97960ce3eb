/*
 * Rations alert notifications with two limits: a minimum gap per symbol, kept as each symbol's
 * last send time, and a sliding window, kept as the latest perWindow send times. admit either
 * records a send or counts the alert as held, noting the earliest time its own symbol would allow
 * it. summaryDue and takeSummary then release one summary for all held alerts, and that summary
 * takes a window slot.
 */
#include "alerts/flood_gate.h"

#include <algorithm>

namespace zorvik {

FloodGate::FloodGate(FloodLimits limits) : m_limits(limits) {
    // Without the clamp a perWindow of 0 would let windowRoomAt read front() of an empty deque.
    m_limits.perWindow = std::max(1, m_limits.perWindow);
}

std::int64_t FloodGate::windowRoomAt() const {
    // The window is full while the oldest of the latest perWindow sends is
    // less than windowMs old.
    if (m_sent.size() < static_cast<std::size_t>(m_limits.perWindow)) return INT64_MIN;
    // Example: perWindow 2, windowMs 60000, sends at 0 and 5000: there is room again from 60000.
    return m_sent.front() + m_limits.windowMs;
}

void FloodGate::record(std::int64_t nowMs) {
    m_sent.push_back(nowMs);
    // Dropping the oldest time keeps the deque at perWindow entries, so front() is always the send
    // whose age decides room.
    if (m_sent.size() > static_cast<std::size_t>(m_limits.perWindow)) m_sent.pop_front();
}

bool FloodGate::admit(const std::string& symbol, std::int64_t nowMs) {
    const auto last = m_lastSent.find(symbol);
    const std::int64_t securityAllows =
        last == m_lastSent.end() ? nowMs : last->second + m_limits.perSecurityMs;
    if (nowMs >= securityAllows && nowMs >= windowRoomAt()) {
        m_lastSent[symbol] = nowMs;
        record(nowMs);
        return true;
    }
    // The first held alert after a summary resets the minimum, because m_held is then 0.
    m_firstHeldAllowed = m_held == 0 ? securityAllows : std::min(m_firstHeldAllowed, securityAllows);
    ++m_held;
    return false;
}

std::optional<std::int64_t> FloodGate::summaryDue() const {
    if (m_held == 0) return std::nullopt;
    return std::max(m_firstHeldAllowed, windowRoomAt());
}

std::optional<int> FloodGate::takeSummary(std::int64_t nowMs) {
    const std::optional<std::int64_t> due = summaryDue();
    if (!due || nowMs < *due) return std::nullopt;
    const int count = m_held;
    m_held = 0;
    // The summary uses a window slot but sets no symbol's last send time.
    record(nowMs);
    return count;
}

std::string heldAlertsSummary(int count) {
    return "另有 " + std::to_string(count) + " 条预警";
}

}  // namespace zorvik
