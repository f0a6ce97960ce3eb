#pragma once

#include <string>

#include "analysis/trend_table.h"
#include "chart/chart_results.h"
#include "market/bar_table.h"

namespace zorvik {

/// +1 when `current` is greater than `previous`, -1 when smaller, 0 otherwise;
/// empty cells count as 0.
double trendDirection(std::optional<double> current, std::optional<double> previous);

/// The three trend series of the newest row of `table`, unrounded (an empty
/// cell stays empty), each with its direction against the row before (0 when
/// there is no row before), and the period label. A table without rows gives
/// empty values and direction 0.
PanelTrendRow latestTrends(const TrendTable& table, const std::string& periodLabel);

/// Writes the values and directions of `latest` into the panel's PanelTrend
/// row, when PanelTrend exists and panelIndex is 0..2.
void recordTrendValues(ChartResults& results, int panelIndex, const PanelTrendRow& latest);

/// Writes the period label into the panel's PanelTrend row and fills
/// EvaluationTable rows 3p..3p+2 (main trend, secondary trend, MA60), each
/// when its table exists and panelIndex is 0..2.
void recordPeriodAndEvaluation(ChartResults& results, int panelIndex, const PanelTrendRow& latest);

/// Fills EvaluationTable row 9, the current price "现价" with direction 0:
/// the close of the newest of `dayBars`, left empty when there are no bars.
/// Nothing happens before the table exists.
void recordCurrentPrice(ChartResults& results, const BarTable& dayBars);

}  // namespace zorvik
