#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "scan/token_bucket.h"

namespace zorvik {

/// Spaces the starts of downloads made on any number of threads by a shared
/// TokenBucket, on the steady clock, 5 % below the given rate so that the
/// service, which sees the starts with some jitter, never gets more.
class RateLimiter {
public:
    using TimePoint = TokenBucket::TimePoint;
    /// Reads the steady clock; tests pass their own.
    using Now = std::function<TimePoint()>;
    /// Sleeps until the given moment or shortly before it; tests pass their own.
    using SleepUntil = std::function<void(TimePoint)>;

    /// perSecond must be above 0. Without `now` and `sleepUntil`, the steady
    /// clock and the thread's own sleep.
    explicit RateLimiter(double perSecond, Now now = {}, SleepUntil sleepUntil = {});

    /// Waits until the caller may start a download. Returns false, at once or
    /// within a tenth of a second, when `stop` is or becomes set first.
    bool acquire(const std::atomic<bool>& stop);

private:
    std::mutex m_mutex;
    TokenBucket m_bucket;
    Now m_now;
    SleepUntil m_sleepUntil;
};

}  // namespace zorvik
