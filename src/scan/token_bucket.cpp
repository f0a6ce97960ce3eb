#include "scan/token_bucket.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

TokenBucket::TokenBucket(double perSecond)
    // Rounded up, so the spacing never falls below 1 / perSecond.
    : m_interval(static_cast<std::chrono::nanoseconds::rep>(std::ceil(1e9 / perSecond))) {}

TokenBucket::TimePoint TokenBucket::take(TimePoint now) {
    // An idle bucket fills up to its one token only: no burst after a pause.
    const TimePoint start = m_taken ? std::max(now, m_next) : now;
    m_taken = true;
    m_next = start + m_interval;
    return start;
}

}  // namespace zorvik
