/*
 * Turns bar tables, trend tables and store summaries into CSV text: one header line, then one line
 * per entry, table lines led by their index. Shared helpers turn dates, optional numbers and
 * refresh times into fields, and a missing date or number becomes an empty field.
 */
#include "csv_output.h"

#include <time.h>

#include <cstdio>
#include <optional>

#include "format/number_text.h"

namespace zorvik {
namespace {

std::string dateField(const DateTime& date) {
    char buffer[64];
    // Zero-padded: year 2024, month 3, day 7 at 9:30 prints "2024-03-07 09:30:00".
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day,
                  date.hour, date.minute, date.second);
    return buffer;
}

std::string dateField(const std::optional<DateTime>& date) {
    return date ? dateField(*date) : std::string();
}

std::string numberField(const std::optional<double>& value) {
    return value ? shortestText(*value) : std::string();
}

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
        // runCount is a plain integer, so unlike the other cells this field is never empty.
        out += std::to_string(i) + ',' + dateField(row.date) + ',' + numberField(row.open) + ',' +
               numberField(row.high) + ',' + numberField(row.low) + ',' + numberField(row.close) + ',' +
               numberField(row.secondaryTrend) + ',' + numberField(row.mainTrend) + ',' +
               numberField(row.ma60) + ',' + std::to_string(row.runCount) + ',' + numberField(row.volume) +
               '\n';
    }
    return out;
}

std::string storeCsv(const std::vector<SeriesSummary>& series) {
    std::string out = "symbol,period,bars,oldest,newest,last_refresh\n";
    for (const SeriesSummary& entry : series) {
        out += entry.symbol + ',' + std::string(periodKey(entry.period)) + ',' + std::to_string(entry.bars) +
               ',' + dateField(entry.oldest) + ',' + dateField(entry.newest) + ',' +
               refreshTimeText(entry.refreshedAt) + '\n';
    }
    return out;
}

std::string refreshTimeText(std::chrono::sys_seconds when) {
    const time_t seconds = static_cast<time_t>(when.time_since_epoch().count());
    struct tm local {};
    char buffer[64];
    // localtime_r applies the machine's time zone; when it fails, or the text would not fit the
    // buffer, the raw second count is printed so the field is never empty.
    if (::localtime_r(&seconds, &local) == nullptr ||
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S %z", &local) == 0)
        return std::to_string(seconds) + " s after 1970 UTC";  // beyond what the C library can date
    return buffer;
}

std::string csvField(const std::string& text) {
    // Quotes only when needed: a,b becomes "a,b" and x"y becomes "x""y".
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace zorvik
