#include "scan/rate_limiter.h"

#include <algorithm>
#include <thread>

namespace zorvik {

namespace {

// Starts leave this program exactly 1 / rate apart but reach the service with
// a few milliseconds of jitter (up to 9 ms measured on loopback), enough to
// squeeze one more into a second there. Aiming 5 % below the rate keeps every
// second at the service within it.
constexpr double kRateMargin = 0.95;

}  // namespace

RateLimiter::RateLimiter(double perSecond) : m_bucket(perSecond * kRateMargin) {}

bool RateLimiter::acquire(const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    if (stop) return false;
    Clock::time_point start;
    {
        std::lock_guard lock(m_mutex);
        start = m_bucket.take(Clock::now());
    }
    // The stop flag is set from a signal handler, which cannot notify a
    // condition variable: wait in short slices and look at it between them.
    constexpr auto kSlice = std::chrono::milliseconds(100);
    for (auto now = Clock::now(); now < start; now = Clock::now()) {
        if (stop) return false;
        std::this_thread::sleep_until(std::min(start, now + kSlice));
    }
    return !stop;
}

}  // namespace zorvik
