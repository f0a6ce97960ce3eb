/*
 * Turns the rows of a trend table into a price panel's newest trend values with their directions,
 * turns those into three evaluation rows, and writes the current price into row 9 of the
 * evaluation table. panelTrendOf produces the PanelTrendRow that evaluationRowsOf expects, while
 * recordCurrentPrice works only on a ChartResults whose evaluation table already exists.
 */
#include "chart/trend_results.h"

namespace zorvik {

double trendDirection(std::optional<double> current, std::optional<double> previous) {
    // An empty value is no trend yet: reading it as 0 would point every
    // first trend value up (or down) and cast a vote nothing earned.
    if (!current || !previous) return 0;
    if (*current > *previous) return 1;
    if (*current < *previous) return -1;
    return 0;
}

PanelTrendRow panelTrendOf(const TrendTable& table, const std::string& periodLabel) {
    PanelTrendRow latest{std::nullopt, 0.0, std::nullopt, 0.0, std::nullopt, 0.0, periodLabel};
    if (table.rows.empty()) return latest;

    const TrendRow& newest = table.rows.back();
    latest.mainTrend = newest.mainTrend;
    latest.secondaryTrend = newest.secondaryTrend;
    latest.ma60 = newest.ma60;
    // With a single row, each direction keeps the 0 it was given in the initializer above.
    if (table.rows.size() >= 2) {
        const TrendRow& before = table.rows[table.rows.size() - 2];
        latest.mainDirection = trendDirection(newest.mainTrend, before.mainTrend);
        latest.secondaryDirection = trendDirection(newest.secondaryTrend, before.secondaryTrend);
        latest.ma60Direction = trendDirection(newest.ma60, before.ma60);
    }
    return latest;
}

std::array<EvaluationRow, 3> evaluationRowsOf(const PanelTrendRow& trend) {
    const std::string label = trend.periodLabel.value_or("");
    return {{{trend.mainTrend, trend.mainDirection, label + " 主趋势"},
             {trend.secondaryTrend, trend.secondaryDirection, label + " 次趋势"},
             {trend.ma60, trend.ma60Direction, label + " MA60"}}};
}

void recordCurrentPrice(ChartResults& results, const BarTable& dayBars) {
    if (!results.evaluation) return;
    EvaluationRow& price = (*results.evaluation)[9];
    // With no bars the value is not touched; only the direction and label are set.
    if (!dayBars.rows.empty()) price.value = dayBars.rows.back().close;
    price.direction = 0.0;
    price.label = "现价";
}

}  // namespace zorvik
