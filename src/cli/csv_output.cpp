#include "csv_output.h"

#include <cstdio>
#include <optional>

#include "market/number_text.h"

namespace zorvik {
namespace {

std::string dateField(const std::optional<DateTime>& date) {
    if (!date) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date->year, date->month, date->day,
                  date->hour, date->minute, date->second);
    return buffer;
}

std::string numberField(const std::optional<double>& value) { return value ? shortestText(*value) : std::string(); }

}  // namespace

std::string barsCsv(const BarTable& table) {
    std::string out = "row,date,open,high,low,close,volume\n";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Bar& bar = table.rows[i];
        out += std::to_string(i) + ',' + dateField(bar.date) + ',' + numberField(bar.open) + ',' +
               numberField(bar.high) + ',' + numberField(bar.low) + ',' + numberField(bar.close) + ',' +
               numberField(bar.volume) + '\n';
    }
    return out;
}

std::string trendCsv(const TrendTable& table) {
    std::string out = "row,date,open,high,low,close,secondary_trend,main_trend,ma60,run_count,volume\n";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const TrendRow& row = table.rows[i];
        out += std::to_string(i) + ',' + dateField(row.date) + ',' + numberField(row.open) + ',' +
               numberField(row.high) + ',' + numberField(row.low) + ',' + numberField(row.close) + ',' +
               numberField(row.secondaryTrend) + ',' + numberField(row.mainTrend) + ',' + numberField(row.ma60) +
               ',' + std::to_string(row.runCount) + ',' + numberField(row.volume) + '\n';
    }
    return out;
}

}  // namespace zorvik
