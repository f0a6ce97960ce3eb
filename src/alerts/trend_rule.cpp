/*
 * Decides whether one trend sight turns a trend alert's direction. The alert keeps one last sight
 * for each subject and period in lastTrend, or a single one for Votes across all periods. A new
 * sight is matched to that entry and must be on a newer bar. It fires only when a known nonzero
 * direction flips to the opposite sign.
 */
#include "alerts/trend_rule.h"

#include <algorithm>

namespace zorvik {

TrendStep observeTrendSight(const Alert& alert, const TrendSight& sight) {
    TrendStep step{TrendStep::Outcome::Ignored, alert, std::nullopt};
    if (alert.kind != AlertKind::Trend || !alert.subjects.has(sight.subject)) return step;
    // Votes are taken over every period; a price trend only in those chosen.
    if (sight.subject != TrendSubject::Votes && !alert.periods.has(sight.period)) return step;
    auto last =
        std::find_if(step.alert.lastTrend.begin(), step.alert.lastTrend.end(), [&](const TrendSight& s) {
            return s.subject == sight.subject &&
                   (s.subject == TrendSubject::Votes || s.period == sight.period);
        });
    step.outcome = TrendStep::Outcome::Observed;
    if (last == step.alert.lastTrend.end()) {
        step.alert.lastTrend.push_back(sight);
        return step;
    }
    // A sight on the same or an older bar is dropped, so the same bar seen twice cannot fire
    // twice.
    if (!(last->bar < sight.bar)) {
        step.outcome = TrendStep::Outcome::Ignored;
        return step;
    }
    const TrendSight before = *last;
    last->bar = sight.bar;
    // A zero direction moves the bar on but keeps the old direction, so +1, 0, -1 still fires at
    // -1 against the +1.
    if (sight.direction == 0) return step;
    last->direction = sight.direction;
    if (before.direction != 0 && before.direction != sight.direction) {
        step.outcome = TrendStep::Outcome::Fired;
        step.previous = before;
    }
    return step;
}

}  // namespace zorvik
