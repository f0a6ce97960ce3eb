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

RateLimiter::RateLimiter(double perSecond, Now now, SleepUntil sleepUntil)
    : m_bucket(perSecond * kRateMargin), m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil)) {
    if (!m_now) m_now = [] { return std::chrono::steady_clock::now(); };
    if (!m_sleepUntil) m_sleepUntil = [](TimePoint at) { std::this_thread::sleep_until(at); };
}

bool RateLimiter::acquire(const std::atomic<bool>& stop) {
    if (stop) return false;
    TimePoint start;
    {
        std::lock_guard lock(m_mutex);
        start = m_bucket.take(m_now());
    }
    // The stop flag is set from a signal handler, which cannot notify a
    // condition variable: wait in short slices and look at it between them.
    constexpr auto kSlice = std::chrono::milliseconds(100);
    for (auto now = m_now(); now < start; now = m_now()) {
        if (stop) return false;
        m_sleepUntil(std::min(start, now + kSlice));
    }
    return !stop;
}

}  // namespace zorvik
