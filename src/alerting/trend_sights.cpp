#include "alerting/trend_sights.h"

#include "alerts/completed_bars.h"
#include "analysis/mstb.h"
#include "chart/trend_results.h"

namespace zorvik {
namespace {

int sign(std::optional<double> direction) {
    const double d = direction.value_or(0.0);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// The sights of bars that are all complete.
std::vector<TrendSight> sightsOfCompleted(const BarTable& completed, AlertPeriod period) {
    if (completed.rows.size() < 2) return {};
    // The arrows need the newest two rows only, and MSTB computes each row
    // from the bars ending at it: a table of two rows holds the readout's values.
    const PanelTrendRow trend = panelTrendOf(MSTB(completed, 1), std::string(alertPeriodLabel(period)));
    if (!trend.mainTrend || !trend.secondaryTrend) return {};
    const DateTime bar = *completed.rows.back().date;
    return {TrendSight{TrendSubject::Main, period, sign(trend.mainDirection), bar},
            TrendSight{TrendSubject::Secondary, period, sign(trend.secondaryDirection), bar}};
}

}  // namespace

std::vector<TrendSight> periodTrendSights(const BarTable& bars, AlertPeriod period, UnixSeconds now) {
    return sightsOfCompleted(completedBars(bars, period, now), period);
}

TrendSnapshot trendSnapshot(const ScanBars& bars, UnixSeconds now) {
    TrendSnapshot snapshot;
    ScanBars completed;
    bool everyPeriod = true;
    for (std::size_t i = 0; i < kAlertPeriods.size(); ++i) {
        completed[i] = completedBars(bars[i], kAlertPeriods[i], now);
        if (!completed[i].rows.empty()) snapshot.closes[i] = valueOr0(completed[i].rows.back().close);
        const std::vector<TrendSight> sights = sightsOfCompleted(completed[i], kAlertPeriods[i]);
        everyPeriod = everyPeriod && !sights.empty();
        snapshot.sights.insert(snapshot.sights.end(), sights.begin(), sights.end());
    }
    // The votes weigh every period against the price: without a trend in
    // each of them the majority is not the evaluation's.
    if (!everyPeriod) return snapshot;
    const EvaluationList list = evaluateSecurity(completed, CurrentSecurity{}).list;
    const int majority = list.bullCount > list.bearCount ? 1 : list.bullCount < list.bearCount ? -1 : 0;
    snapshot.sights.push_back(
        TrendSight{TrendSubject::Votes, AlertPeriod::Minutes30, majority, *completed[0].rows.back().date});
    return snapshot;
}

}  // namespace zorvik
