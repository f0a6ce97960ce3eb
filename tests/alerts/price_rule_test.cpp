/*
 * Checks the price crossing rule: observePrice takes an alert, a price and its time, and returns
 * the next alert state with an outcome. It fires only when two successive observations lie on
 * opposite sides of the level in the alert's direction. It ignores a zero price and any reply
 * older than the last observation, and after firing it re-arms by itself only once the price is
 * back past a band around the level. The tests pass each returned alert into the next step, so
 * every case is a sequence; the last test covers refusing a level the price is already past.
 */
#include "alerts/price_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zorvik {
namespace {

using PriceOutcome = PriceStep::Outcome;

// The n-th quote time of a trading morning, five seconds apart.
DateTime tick(int n) {
    // Tick n falls 5n seconds after 10:00, as minute n/12 and second 5×(n%12); for example tick 13
    // is 10:01:05.
    return DateTime{2026, 12, 14, 10, n / 12, (n % 12) * 5};
}

struct Seen {
    double price;
    int at;  // tick number; a smaller one than the last is an older reply
    PriceOutcome expected;
};

struct CrossingCase {
    const char* what;
    AlertKind kind;
    double level;
    std::vector<Seen> quotes;
};

// A default-built alert, so the first quote of each case only records the side it is on.
Alert priceAlert(AlertKind kind, double level) {
    Alert alert;
    alert.id = 1;
    alert.symbol = "sh600000";
    alert.kind = kind;
    alert.level = level;
    return alert;
}

void play(const CrossingCase& c, Alert alert) {
    for (std::size_t i = 0; i < c.quotes.size(); ++i) {
        const Seen& seen = c.quotes[i];
        // The step is judged against the alert returned by the previous step, so the last
        // observation and the armed state carry from quote to quote.
        const PriceStep step = observePrice(alert, seen.price, tick(seen.at));
        EXPECT_EQ(step.outcome, seen.expected) << c.what << ", quote " << i << " at " << seen.price;
        // Without this, every quote would be compared with the starting alert and no sequence
        // could fire.
        alert = step.alert;
    }
}

TEST(PriceRule, FiresOnAChangeOfSideBetweenTwoObservations) {
    // A price equal to the level is on neither side: leaving it upward fires, going back the way
    // it came does not. A zero price is Ignored, so the next quote is compared with the one before
    // it; a reply with an earlier tick is Ignored, while one with the same tick counts.
    const std::vector<CrossingCase> cases = {
        {"up through the level",
         AlertKind::Above,
         10.50,
         {{10.40, 0, PriceOutcome::Observed},
          {10.49, 1, PriceOutcome::Observed},
          {10.51, 2, PriceOutcome::Fired}}},
        {"down through the level",
         AlertKind::Below,
         9.80,
         {{9.90, 0, PriceOutcome::Observed},
          {9.81, 1, PriceOutcome::Observed},
          {9.79, 2, PriceOutcome::Fired}}},
        {"the first observation above the level does not fire",
         AlertKind::Above,
         10.50,
         {{10.60, 0, PriceOutcome::Observed}, {10.70, 1, PriceOutcome::Observed}}},
        {"touching the level is no cross; leaving it upwards is",
         AlertKind::Above,
         10.50,
         {{10.40, 0, PriceOutcome::Observed},
          {10.50, 1, PriceOutcome::Observed},
          {10.51, 2, PriceOutcome::Fired}}},
        {"touching the level from above and going back up is no cross",
         AlertKind::Below,
         9.80,
         {{9.90, 0, PriceOutcome::Observed},
          {9.80, 1, PriceOutcome::Observed},
          {9.85, 2, PriceOutcome::Observed}}},
        {"a gap across the level between two quotes",
         AlertKind::Above,
         10.50,
         {{10.10, 0, PriceOutcome::Observed}, {11.20, 1, PriceOutcome::Fired}}},
        {"a gap down across the level",
         AlertKind::Below,
         9.80,
         {{10.30, 0, PriceOutcome::Observed}, {9.10, 1, PriceOutcome::Fired}}},
        {"a suspended price 0 is no observation",
         AlertKind::Below,
         9.80,
         {{9.90, 0, PriceOutcome::Observed}, {0, 1, PriceOutcome::Ignored}, {9.70, 2, PriceOutcome::Fired}}},
        {"a reply older than the last observation is ignored",
         AlertKind::Above,
         10.50,
         {{10.40, 5, PriceOutcome::Observed},
          {10.60, 4, PriceOutcome::Ignored},
          {10.45, 6, PriceOutcome::Observed}}},
        {"a reply as old as the last observation counts",
         AlertKind::Above,
         10.50,
         {{10.40, 5, PriceOutcome::Observed}, {10.60, 5, PriceOutcome::Fired}}},
        {"crossing the other way does not fire",
         AlertKind::Above,
         10.50,
         {{10.60, 0, PriceOutcome::Observed}, {10.40, 1, PriceOutcome::Observed}}},
    };
    for (const CrossingCase& c : cases) play(c, priceAlert(c.kind, c.level));
}

// Armed again by the user while the price is past the level: being above is
// not crossing, so it fires only after the price comes back and crosses.
TEST(PriceRule, AnAlertArmedWhileThePriceIsPastTheLevelWaitsForACross) {
    // Armed, with the last observation already above the level.
    Alert alert = priceAlert(AlertKind::Above, 10.50);
    alert.armed = true;
    alert.lastPrice = PriceSight{10.60, tick(0)};
    // 10.70 and 10.80 stay above and 10.45 crosses the wrong way, so only 10.55, back up through
    // 10.50, fires.
    play({"re-armed above",
          AlertKind::Above,
          10.50,
          {{10.70, 1, PriceOutcome::Observed},
           {10.80, 2, PriceOutcome::Observed},
           {10.45, 3, PriceOutcome::Observed},
           {10.55, 4, PriceOutcome::Fired}}},
         alert);
}

// After firing the alert waits until the price has gone back beyond the
// band (0.3 % of the level, at least a tick), and re-arms by itself.
TEST(PriceRule, AFiredAlertReArmsOnlyBeyondTheBand) {
    // Re-arming takes the price reaching the level minus the band for Above, or plus it for Below.
    // For 10.50 that is 10.4685, so 10.47 stays fired and 10.46 re-arms. 10.46 is then the last
    // observation, so 10.52 crosses and fires. For level 1.00, 0.99 re-arms; for 3000, 3009
    // re-arms and 2990 while still fired does not fire.
    const std::vector<CrossingCase> cases = {
        // 0.3 % of 10.50 is 0.0315: back to 10.47 is within it, 10.46 beyond.
        {"back within the band and up again does not fire",
         AlertKind::Above,
         10.50,
         {{10.40, 0, PriceOutcome::Observed},
          {10.55, 1, PriceOutcome::Fired},
          {10.47, 2, PriceOutcome::Observed},
          {10.60, 3, PriceOutcome::Observed}}},
        {"back beyond the band re-arms; the next cross fires",
         AlertKind::Above,
         10.50,
         {{10.40, 0, PriceOutcome::Observed},
          {10.55, 1, PriceOutcome::Fired},
          {10.46, 2, PriceOutcome::Rearmed},
          {10.52, 3, PriceOutcome::Fired}}},
        // 0.3 % of 1.00 is less than a tick: the band is 0.01.
        {"a low level's band is one tick",
         AlertKind::Above,
         1.00,
         {{0.98, 0, PriceOutcome::Observed},
          {1.01, 1, PriceOutcome::Fired},
          {1.00, 2, PriceOutcome::Observed},
          {0.99, 3, PriceOutcome::Rearmed},
          {1.02, 4, PriceOutcome::Fired}}},
        // 0.3 % of 3000 points is 9 points.
        {"an index's band below the level",
         AlertKind::Below,
         3000.00,
         {{3005.00, 0, PriceOutcome::Observed},
          {2999.00, 1, PriceOutcome::Fired},
          {3008.00, 2, PriceOutcome::Observed},
          {2990.00, 3, PriceOutcome::Observed},
          {3009.00, 4, PriceOutcome::Rearmed},
          {2999.99, 5, PriceOutcome::Fired}}},
    };
    for (const CrossingCase& c : cases) play(c, priceAlert(c.kind, c.level));
}

TEST(PriceRule, TheBandIsThreePerMilleOfTheLevelAndAtLeastATick) {
    // The band is the larger of 0.003 × level and 0.01: 10.50 gives 0.0315 and 3000 gives 9, while
    // 1.00 gives 0.003 and 0.50 gives 0.0015, both raised to 0.01.
    EXPECT_DOUBLE_EQ(rearmBand(10.50), 0.0315);
    EXPECT_DOUBLE_EQ(rearmBand(3000), 9);
    EXPECT_DOUBLE_EQ(rearmBand(1.00), 0.01);
    EXPECT_DOUBLE_EQ(rearmBand(0.50), 0.01);
}

TEST(PriceRule, ALevelThePriceIsAlreadyPastIsRefused) {
    struct Case {
        AlertKind kind;
        double level;
        std::optional<double> price;
        bool refused;
    };
    // A price strictly past the level is refused, a price equal to it is not, and with no price
    // only the level is checked. A level of zero, a negative level or NaN is refused whatever the
    // price.
    const std::vector<Case> cases = {
        {AlertKind::Above, 10.50, 10.40, false},        {AlertKind::Above, 10.50, 10.50, false},
        {AlertKind::Above, 10.50, 10.51, true},         {AlertKind::Below, 9.80, 9.90, false},
        {AlertKind::Below, 9.80, 9.80, false},          {AlertKind::Below, 9.80, 9.79, true},
        {AlertKind::Above, 10.50, std::nullopt, false}, {AlertKind::Above, 0, 10.40, true},
        {AlertKind::Below, -1, std::nullopt, true},     {AlertKind::Above, std::nan(""), std::nullopt, true},
    };
    for (const Case& c : cases) {
        const auto refusal = priceAlertRefusal(c.kind, c.level, c.price);
        // A missing price is printed as -1, only in the failure message.
        EXPECT_EQ(refusal.has_value(), c.refused) << c.level << " at " << c.price.value_or(-1);
    }
    // The message offers the other direction.
    EXPECT_EQ(priceAlertRefusal(AlertKind::Above, 10.50, 10.62),
              "现价 10.62 已在 10.50 之上，无法上穿；可改设下穿");
}

}  // namespace
}  // namespace zorvik
