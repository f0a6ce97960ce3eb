#pragma once

#include <chrono>

namespace zorvik {

/// A token bucket that holds one token and gains `perSecond` tokens a
/// second: the times it hands out lie at least 1 / perSecond seconds apart,
/// so any one second holds at most perSecond of them. Not thread-safe.
class TokenBucket {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// perSecond must be above 0.
    explicit TokenBucket(double perSecond);

    /// Takes the next token for a caller asking at `now`: the time, never
    /// before `now`, at which it may start.
    TimePoint take(TimePoint now);

private:
    std::chrono::nanoseconds m_interval;
    TimePoint m_next{};
    bool m_taken = false;
};

}  // namespace zorvik
