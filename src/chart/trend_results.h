#pragma once

#include <array>
#include <optional>
#include <string>

#include "analysis/trend_table.h"
#include "chart/chart_results.h"
#include "market/bar_table.h"

namespace zorvik {

/// +1 when `current` is greater than `previous`, -1 when smaller, 0 otherwise;
/// 0 too when either is empty: a direction needs both values.
double trendDirection(std::optional<double> current, std::optional<double> previous);

/// The PanelTrend row of a price panel drawn from `table`: the three trend
/// series of its newest row, unrounded (an empty cell stays empty), each with
/// its direction against the row before (0 when there is no row before), and
/// the period label. A table without rows gives empty values and direction 0.
/// Needs no surface: a price panel's trend results without its picture.
PanelTrendRow panelTrendOf(const TrendTable& table, const std::string& periodLabel);

/// The EvaluationTable rows 3p..3p+2 of a panel whose PanelTrend row is
/// `trend`: main trend, secondary trend and MA60, each with its value and
/// direction and labelled with the period label (empty when it has none)
/// followed by " 主趋势", " 次趋势" or " MA60".
std::array<EvaluationRow, 3> evaluationRowsOf(const PanelTrendRow& trend);

/// Fills EvaluationTable row 9, the current price "现价" with direction 0:
/// the close of the newest of `dayBars`, left empty when there are no bars.
/// Nothing happens before the table exists.
void recordCurrentPrice(ChartResults& results, const BarTable& dayBars);

}  // namespace zorvik
