#include "analysis/trend_rows.h"

namespace zorvik {

std::vector<double> closesOf(const BarTable& bars) {
    std::vector<double> closes;
    closes.reserve(bars.rows.size());
    for (const Bar& bar : bars.rows) closes.push_back(valueOr0(bar.close));
    return closes;
}

void copyBarInto(const Bar& bar, TrendRow& row) {
    row.date = bar.date;
    row.open = bar.open;
    row.high = bar.high;
    row.low = bar.low;
    row.close = bar.close;
    row.volume = bar.volume;
}

void countRuns(TrendTable& table) {
    // Empty cells compare as 0, so a positive low over a missing trend counts as above.
    int run = 0;
    for (TrendRow& row : table.rows) {
        run = valueOr0(row.low) > valueOr0(row.mainTrend) ? run + 1 : 0;
        row.runCount = run;
    }
}

}  // namespace zorvik
