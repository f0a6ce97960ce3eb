#pragma once

#include <array>

#include "chart/chart_results.h"
#include "evaluation/evaluation_list.h"
#include "evaluation/row_order.h"
#include "market/bar_table.h"
#include "market/current_security.h"

namespace zorvik {

/// The bars of the three GPSJ panels of one security: 30 minutes, 60 minutes
/// and day, each row 0 = oldest as the readers give them.
using ScanBars = std::array<BarTable, 3>;

/// The trend evaluation of one security, as the evaluation window shows it
/// after GPSJ: the table, its display order and the lines with their votes.
struct SecurityEvaluation {
    EvaluationTable table;
    RowOrder order{};
    EvaluationList list;
};

/// The EvaluationTable that GPSJ leaves for these bars, computed without a
/// surface: rows 3p..3p+2 the newest main trend, secondary trend and MA60 of
/// panel p with their directions, row 9 the newest day close.
EvaluationTable scanEvaluationTable(const ScanBars& bars);

/// The table, ranked by AXPX, with the lines and votes of the evaluation window.
SecurityEvaluation evaluateSecurity(const ScanBars& bars, const CurrentSecurity& security);

}  // namespace zorvik
