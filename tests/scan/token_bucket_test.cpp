#include "scan/token_bucket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "scan/rate_limiter.h"

namespace zorvik {
namespace {

using namespace std::chrono_literals;
using TimePoint = TokenBucket::TimePoint;

// Milliseconds after the bucket's first request at which each caller may start.
std::vector<long long> startTimes(double perSecond, const std::vector<std::chrono::milliseconds>& asks) {
    TokenBucket bucket(perSecond);
    const TimePoint origin{};
    std::vector<long long> starts;
    for (auto ask : asks) {
        starts.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(bucket.take(origin + ask) - origin)
                .count());
    }
    return starts;
}

TEST(TokenBucket, SpacesStartsByTheRate) {
    struct Case {
        const char* name;
        double perSecond;
        std::vector<std::chrono::milliseconds> asks;
        std::vector<long long> starts;
    };
    const Case cases[] = {
        {"a burst waits its turn", 8, {0ms, 0ms, 0ms, 0ms}, {0, 125, 250, 375}},
        {"asking late starts at once", 8, {0ms, 500ms, 510ms}, {0, 500, 625}},
        {"a pause does not save up a burst", 4, {0ms, 5000ms, 5000ms, 5000ms}, {0, 5000, 5250, 5500}},
        {"a high rate hardly waits", 1000, {0ms, 0ms, 0ms}, {0, 1, 2}},
        {"a slow rate", 0.5, {0ms, 0ms}, {0, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startTimes(c.perSecond, c.asks), c.starts);
    }
}

TEST(TokenBucket, NoSecondHoldsMoreStartsThanTheRate) {
    for (double rate : {3.0, 8.0, 7.5}) {
        SCOPED_TRACE(rate);
        TokenBucket bucket(rate);
        std::vector<TimePoint> starts;
        // 100 callers at irregular times, many at once.
        for (int i = 0; i < 100; ++i)
            starts.push_back(bucket.take(TimePoint{} + std::chrono::milliseconds(i * i % 700)));
        for (const TimePoint& from : starts) {
            long inWindow = 0;
            for (const TimePoint& t : starts) inWindow += (t >= from && t < from + 1s) ? 1 : 0;
            EXPECT_LE(inWindow, static_cast<long>(std::ceil(rate)));
        }
    }
}

// The limiter on a clock of the test's own, which moves only when the
// limiter sleeps: every start waits for its turn, in slices of at most 100 ms.
TEST(RateLimiter, WaitsForEachStartsTurnInShortSlices) {
    TimePoint clock{};
    std::vector<long long> sleptTo;  // milliseconds after the origin
    RateLimiter limiter(
        4 / 0.95, [&] { return clock; },
        [&](TimePoint at) {
            sleptTo.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(at - TimePoint{}).count());
            clock = at;
        });
    const std::atomic<bool> go{false};
    std::vector<long long> startedAt;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(limiter.acquire(go));
        startedAt.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock - TimePoint{}).count());
    }
    // Four starts a second after the 5 % margin: 250 ms apart.
    EXPECT_EQ(startedAt, (std::vector<long long>{0, 250, 500}));
    EXPECT_EQ(sleptTo, (std::vector<long long>{100, 200, 250, 350, 450, 500}));

    const std::atomic<bool> stop{true};
    EXPECT_FALSE(limiter.acquire(stop));
}

}  // namespace
}  // namespace zorvik
