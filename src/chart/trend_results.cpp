#include "chart/trend_results.h"

namespace zorvik {

namespace {

bool validPanel(int panelIndex) { return panelIndex >= 0 && panelIndex < 3; }

}  // namespace

double trendDirection(std::optional<double> current, std::optional<double> previous) {
    double now = current.value_or(0);
    double before = previous.value_or(0);
    if (now > before) return 1;
    if (now < before) return -1;
    return 0;
}

PanelTrendRow latestTrends(const TrendTable& table, const std::string& periodLabel) {
    PanelTrendRow latest{std::nullopt, 0.0, std::nullopt, 0.0, std::nullopt, 0.0, periodLabel};
    if (table.rows.empty()) return latest;

    const TrendRow& newest = table.rows.back();
    latest.mainTrend = newest.mainTrend;
    latest.secondaryTrend = newest.secondaryTrend;
    latest.ma60 = newest.ma60;
    if (table.rows.size() >= 2) {
        const TrendRow& before = table.rows[table.rows.size() - 2];
        latest.mainDirection = trendDirection(newest.mainTrend, before.mainTrend);
        latest.secondaryDirection = trendDirection(newest.secondaryTrend, before.secondaryTrend);
        latest.ma60Direction = trendDirection(newest.ma60, before.ma60);
    }
    return latest;
}

void recordTrendValues(ChartResults& results, int panelIndex, const PanelTrendRow& latest) {
    if (!results.panelTrend || !validPanel(panelIndex)) return;
    PanelTrendRow& row = (*results.panelTrend)[panelIndex];
    row.mainTrend = latest.mainTrend;
    row.mainDirection = latest.mainDirection;
    row.secondaryTrend = latest.secondaryTrend;
    row.secondaryDirection = latest.secondaryDirection;
    row.ma60 = latest.ma60;
    row.ma60Direction = latest.ma60Direction;
}

void recordPeriodAndEvaluation(ChartResults& results, int panelIndex, const PanelTrendRow& latest) {
    if (!validPanel(panelIndex)) return;
    const std::string label = latest.periodLabel.value_or("");
    if (results.panelTrend) (*results.panelTrend)[panelIndex].periodLabel = label;
    if (!results.evaluation) return;

    EvaluationTable& table = *results.evaluation;
    const auto first = static_cast<std::size_t>(3 * panelIndex);
    table[first] = {latest.mainTrend, latest.mainDirection, label + " 主趋势"};
    table[first + 1] = {latest.secondaryTrend, latest.secondaryDirection, label + " 次趋势"};
    table[first + 2] = {latest.ma60, latest.ma60Direction, label + " MA60"};
}

void recordCurrentPrice(ChartResults& results, const BarTable& dayBars) {
    if (!results.evaluation) return;
    EvaluationRow& price = (*results.evaluation)[9];
    if (!dayBars.rows.empty()) price.value = dayBars.rows.back().close;
    price.direction = 0.0;
    price.label = "现价";
}

}  // namespace zorvik
