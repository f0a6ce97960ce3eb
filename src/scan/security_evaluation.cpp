#include "scan/security_evaluation.h"

#include "analysis/mstb.h"
#include "chart/trend_results.h"
#include "scan/scan_periods.h"

namespace zorvik {

EvaluationTable scanEvaluationTable(const ScanBars& bars) {
    ChartResults results;
    results.evaluation = EvaluationTable{};
    for (int panel = 0; panel < 3; ++panel) {
        // The evaluation reads only the two newest rows of the trend table, and
        // MSTB computes every row from the bars ending at it alone; so a table
        // of two rows holds the same values as the panel's 145 rows.
        const TrendTable trend = MSTB(bars[panel], 1);
        const std::array<EvaluationRow, 3> rows =
            evaluationRowsOf(panelTrendOf(trend, kScanPeriods[panel].label));
        for (int i = 0; i < 3; ++i) (*results.evaluation)[3 * panel + i] = rows[i];
    }
    recordCurrentPrice(results, bars[2]);
    return *results.evaluation;
}

SecurityEvaluation evaluateSecurity(const ScanBars& bars, const CurrentSecurity& security) {
    SecurityEvaluation evaluation;
    evaluation.table = scanEvaluationTable(bars);
    evaluation.order = AXPX(evaluation.table);
    evaluation.list = evaluationList(evaluation.table, evaluation.order, security);
    return evaluation;
}

}  // namespace zorvik
