/*
 * Checks the gate that limits notices: at most one per security every ten seconds, and at most
 * twenty in any sliding minute across all securities. Offers go in time order through offerAll,
 * which checks each admit result. Held notices are counted and later given out as one summary once
 * both limits would let a send through, and that summary then takes a place in the minute like any
 * send.
 */
#include "alerts/flood_gate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvik {
namespace {

// One notice offered to the gate, and whether it is to go out.
struct Offer {
    // Time in milliseconds, the unit admit and the summary calls take.
    std::int64_t atMs;
    std::string symbol;
    bool goes;
};

// `count` securities of their own ("S0", "S1", ...) offered from `startMs`,
// `stepMs` apart, all going out.
std::vector<Offer> others(int count, std::int64_t startMs, std::int64_t stepMs) {
    std::vector<Offer> offers;
    // Each offer has its own symbol, so the per-security limit never holds them and only the
    // minute limit is tested.
    for (int i = 0; i < count; ++i) offers.push_back({startMs + i * stepMs, "S" + std::to_string(i), true});
    return offers;
}

// Joins two offer lists, so a case can fill the minute first and then offer more.
std::vector<Offer> operator+(std::vector<Offer> first, const std::vector<Offer>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Each mismatch reports the symbol and time of the offer.
void offerAll(FloodGate& gate, const std::vector<Offer>& offers) {
    for (const Offer& offer : offers)
        EXPECT_EQ(gate.admit(offer.symbol, offer.atMs), offer.goes) << offer.symbol << " at " << offer.atMs;
}

struct AdmitCase {
    const char* name;
    std::vector<Offer> offers;
    FloodLimits limits = {};
};

TEST(FloodGate, LetsThroughOnePerSecurityPerTenSecondsAndTwentyPerMinute) {
    // In the sliding case, sends at 0 to 19 s fill the minute; the send at 0 leaves at 60 s so X
    // goes, Y at 60.001 s is held because the 1 s send stays until 61 s, and goes at 61 s. A send
    // stamped earlier than the last one is held, and the last case's zero count is taken as one
    // per minute.
    const std::vector<AdmitCase> cases = {
        {"the same security within 10 s is held", {{0, "A", true}, {9'999, "A", false}}},
        {"the same security 10 s later goes", {{0, "A", true}, {10'000, "A", true}}},
        {"a held notice does not put off its security's next",
         {{0, "A", true}, {5'000, "A", false}, {10'000, "A", true}}},
        {"another security goes", {{0, "A", true}, {1, "B", true}, {2, "A", false}}},
        {"the 21st in a minute is held, of any security",
         others(20, 0, 1) + std::vector<Offer>{{20, "X", false}, {59'999, "Y", false}}},
        {"the minute slides: each send leaves it 60 s later",
         others(20, 0, 1'000) +
             std::vector<Offer>{{60'000, "X", true}, {60'001, "Y", false}, {61'000, "Y", true}}},
        {"a held notice takes no room in the minute", std::vector<Offer>{{0, "A", true}, {1, "A", false}} +
                                                          others(19, 2, 1) +
                                                          std::vector<Offer>{{21, "X", false}}},
        {"a time earlier than the last send is held",
         {{10'000, "A", true}, {5'000, "A", false}, {20'000, "A", true}}},
        {"a limit of no notifications at all is taken as one",
         {{0, "A", true}, {1, "B", false}},
         {10'000, 0, 60'000}},
    };
    for (const AdmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gate for each case, so no held count or send times carry over.
        FloodGate gate(c.limits);
        offerAll(gate, c.offers);
    }
}

struct SummaryCase {
    const char* name;
    std::vector<Offer> offers;
    int held;
    std::int64_t dueMs;
};

TEST(FloodGate, SummaryGivesTheHeldCountOnceTheLimitsAllow) {
    // In the last case, 19 sends at 0 to 18 ms and A at 55 s fill the minute. A at 56 s is held by
    // A's own limit until 65 s and by the minute until 60 s, when the oldest send leaves, so the
    // summary is due at the later, 65 s.
    const std::vector<SummaryCase> cases = {
        {"held by their security: when it allows the next",
         {{0, "A", true}, {1'000, "A", false}, {2'000, "A", false}},
         2,
         10'000},
        {"held by two securities: when the first allows its next",
         {{0, "A", true}, {3'000, "B", true}, {4'000, "B", false}, {5'000, "A", false}},
         2,
         10'000},
        {"held by the minute: when the oldest send leaves it",
         others(20, 0, 1'000) + std::vector<Offer>{{30'000, "X", false}, {40'000, "Y", false}}, 2, 60'000},
        {"held by both: the later of the two",
         others(19, 0, 1) + std::vector<Offer>{{55'000, "A", true}, {56'000, "A", false}}, 1, 65'000},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FloodGate gate;
        offerAll(gate, c.offers);
        EXPECT_EQ(gate.held(), c.held);
        EXPECT_EQ(gate.summaryDue(), c.dueMs);
        // The summary is not given a millisecond early; taking it clears the held count and the
        // due time, and with nothing new held no later call gives another.
        EXPECT_EQ(gate.takeSummary(c.dueMs - 1), std::nullopt);
        EXPECT_EQ(gate.takeSummary(c.dueMs), c.held);
        EXPECT_EQ(gate.held(), 0);
        EXPECT_EQ(gate.summaryDue(), std::nullopt);
        EXPECT_EQ(gate.takeSummary(c.dueMs + 60'000), std::nullopt);
    }
}

TEST(FloodGate, TheSummaryCountsAsOneOfTheMinutesTwenty) {
    FloodGate gate;
    offerAll(gate, others(20, 0, 1'000) + std::vector<Offer>{{20'000, "X", false}});
    ASSERT_EQ(gate.takeSummary(60'000), 1);
    // Sends at 1 s ... 19 s and the summary at 60 s fill the minute again
    // until 61 s.
    offerAll(gate, {{60'000, "Y", false}});
    // Y is held because the minute is full again, and it is due at 61 s, when the send at 1 s
    // leaves.
    EXPECT_EQ(gate.summaryDue(), 61'000);
    EXPECT_EQ(gate.takeSummary(61'000), 1);
}

TEST(FloodGate, NothingHeldNoSummary) {
    FloodGate gate;
    // With nothing held, there is no due time and no summary at any time.
    EXPECT_EQ(gate.summaryDue(), std::nullopt);
    EXPECT_EQ(gate.takeSummary(0), std::nullopt);
    offerAll(gate, {{0, "A", true}, {1, "B", true}});
    EXPECT_EQ(gate.summaryDue(), std::nullopt);
    EXPECT_EQ(gate.takeSummary(100'000), std::nullopt);
}

TEST(FloodGate, SummaryTitleSaysHowManyMore) {
    // The summary title carries the count of held notices.
    EXPECT_EQ(heldAlertsSummary(1), "另有 1 条预警");
    EXPECT_EQ(heldAlertsSummary(27), "另有 27 条预警");
}

}  // namespace
}  // namespace zorvik
