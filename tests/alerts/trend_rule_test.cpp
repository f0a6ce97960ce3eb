/*
 * Tests observeTrendSight, which takes an alert and one sight (subject, period, direction, bar
 * stamp) and returns a TrendStep holding an outcome, the updated alert and, on a firing, the sight
 * it replaced. Each test passes the returned alert into the next call, so every outcome depends on
 * all the sights fed before it. The first test covers one subject and period: only a newer bar
 * counts, a zero direction keeps the stored one, and a firing needs a change of stored direction.
 * The second test shows that unchosen subjects and periods are ignored, while votes fire whatever
 * periods are chosen.
 */
#include "alerts/trend_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

using TrendOutcome = TrendStep::Outcome;

// The 30-minute bar stamps of one trading day, by number: 10:00, 10:30, ...
DateTime bar30(int n) {
    // Eight stamps, so n must lie in 0..7; the day jumps from 11:30 to 13:30, so bar30(4) is
    // 13:30.
    static constexpr int kEnds[][2] = {{10, 0},  {10, 30}, {11, 0},  {11, 30},
                                       {13, 30}, {14, 0},  {14, 30}, {15, 0}};
    // Every stamp falls on one date, so bars are ordered by time of day alone.
    return DateTime{2026, 12, 14, kEnds[n][0], kEnds[n][1], 0};
}

// With no arguments the default periods and subjects are used; the first test relies on them
// letting Main on Minutes30 through.
Alert trendAlert(AlertPeriods periods = {}, TrendSubjects subjects = {}) {
    Alert alert;
    alert.id = 7;
    alert.symbol = "sh600000";
    alert.kind = AlertKind::Trend;
    alert.periods = periods;
    alert.subjects = subjects;
    return alert;
}

struct Step {
    TrendSight sight;
    TrendOutcome expected;
};

TEST(TrendRule, FiresOncePerCompletedBarAndDirection) {
    const auto main30 = [](int bar, int direction) {
        return TrendSight{TrendSubject::Main, AlertPeriod::Minutes30, direction, bar30(bar)};
    };
    // Trace: bar 0 up is stored; bar 1 up keeps up; bar 2 down differs from the stored up and
    // fires. A second sight of bar 2, saying up, is not newer, so down stays stored. Then bar 4
    // flat leaves down stored, bar 5 down matches it, and bar 6 up fires.
    const std::vector<Step> steps = {
        {main30(0, 1), TrendOutcome::Observed},  // the first sight records
        {main30(1, 1), TrendOutcome::Observed},  {main30(2, -1), TrendOutcome::Fired},  // turned down
        {main30(2, 1), TrendOutcome::Ignored},    // the same bar again, whatever it says
        {main30(1, 1), TrendOutcome::Ignored},    // an older bar
        {main30(3, -1), TrendOutcome::Observed},  // still down
        {main30(4, 0), TrendOutcome::Observed},   // flat: no direction, the last one stays
        {main30(5, -1), TrendOutcome::Observed},  // so down again is no turn
        {main30(6, 1), TrendOutcome::Fired},
    };
    Alert alert = trendAlert();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TrendStep step = observeTrendSight(alert, steps[i].sight);
        EXPECT_EQ(step.outcome, steps[i].expected) << "step " << i;
        // Without this reassignment every step would be judged against the empty starting alert.
        alert = step.alert;
    }
    // One sight is kept per subject and period: the newest bar and last direction.
    ASSERT_EQ(alert.lastTrend.size(), 1u);
    // The kept sight is the whole last sight, bar and direction alike, not just its direction.
    EXPECT_EQ(alert.lastTrend[0], main30(6, 1));
}

TEST(TrendRule, EachSubjectAndPeriodTurnsOnItsOwn) {
    // Starts with no period chosen and then chooses Day alone, so the Minutes30 case must be
    // ignored.
    AlertPeriods dayOnly{0};
    dayOnly.set(AlertPeriod::Day, true);
    TrendSubjects mainAndVotes{0};
    mainAndVotes.set(TrendSubject::Main, true);
    mainAndVotes.set(TrendSubject::Votes, true);
    Alert alert = trendAlert(dayOnly, mainAndVotes);
    const DateTime monday{2026, 12, 14, 0, 0, 0};
    const DateTime tuesday{2026, 12, 15, 0, 0, 0};
    struct Case {
        const char* what;
        TrendSight first;
        TrendSight second;
        TrendOutcome expected;
    };
    // Only the second sight's outcome is checked. The votes cases use bars 2 and 3 because the
    // alert already holds a votes sight for bar 1, and an older or equal bar would be ignored.
    const std::vector<Case> cases = {
        {"the day's main trend",
         {TrendSubject::Main, AlertPeriod::Day, 1, monday},
         {TrendSubject::Main, AlertPeriod::Day, -1, tuesday},
         TrendOutcome::Fired},
        {"a period not chosen",
         {TrendSubject::Main, AlertPeriod::Minutes30, 1, bar30(0)},
         {TrendSubject::Main, AlertPeriod::Minutes30, -1, bar30(1)},
         TrendOutcome::Ignored},
        {"a subject not chosen",
         {TrendSubject::Secondary, AlertPeriod::Day, 1, monday},
         {TrendSubject::Secondary, AlertPeriod::Day, -1, tuesday},
         TrendOutcome::Ignored},
        {"the votes, whatever the periods chosen",
         {TrendSubject::Votes, AlertPeriod::Minutes30, -1, bar30(0)},
         {TrendSubject::Votes, AlertPeriod::Minutes30, 1, bar30(1)},
         TrendOutcome::Fired},
        {"votes evenly split are no majority",
         {TrendSubject::Votes, AlertPeriod::Minutes30, 1, bar30(2)},
         {TrendSubject::Votes, AlertPeriod::Minutes30, 0, bar30(3)},
         TrendOutcome::Observed},
    };
    for (const Case& c : cases) {
        // The first sight's outcome is not checked; it only sets the stored sight for the second.
        alert = observeTrendSight(alert, c.first).alert;
        const TrendStep step = observeTrendSight(alert, c.second);
        EXPECT_EQ(step.outcome, c.expected) << c.what;
        if (step.outcome == TrendOutcome::Fired) {
            // A firing carries the replaced sight, whose bar must be that of the case's first
            // sight.
            ASSERT_TRUE(step.previous) << c.what;
            EXPECT_EQ(step.previous->bar, c.first.bar) << c.what;
        }
        // The alert is carried into the next case, so later cases see the sights stored by earlier
        // ones.
        alert = step.alert;
    }
}

}  // namespace
}  // namespace zorvik
