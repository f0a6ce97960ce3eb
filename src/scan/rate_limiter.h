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
    /// perSecond must be above 0.
    explicit RateLimiter(double perSecond);

    /// Waits until the caller may start a download. Returns false, at once or
    /// within a tenth of a second, when `stop` is or becomes set first.
    bool acquire(const std::atomic<bool>& stop);

private:
    std::mutex m_mutex;
    TokenBucket m_bucket;
};

}  // namespace zorvik
