/*
 * Turns scan results into CSV text: a header naming 25 columns, then one row per result with 24
 * separators. Fields holding a comma, quote or line end are quoted. Numbers are written by
 * shortestText, directions as 1, -1 or 0.
 */
#include "scan/scan_csv.h"

#include "format/number_text.h"
#include "scan/scan_periods.h"

namespace zorvik {
namespace {

constexpr const char* kSeriesNames[3] = {"main", "secondary", "ma60"};

// Example: a,b is written inside quotes, and a text holding one quote gets that quote doubled
// inside the surrounding quotes.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string numberField(const std::optional<double>& value) {
    return value ? shortestText(*value) : "";
}

// Directions are -1, 0 or +1; an empty one counts as 0, as in the window.
std::string directionField(const std::optional<double>& direction) {
    const double d = direction.value_or(0.0);
    // Example: 0.5 gives "1", -2 gives "-1", and an empty direction gives "0".
    return d > 0 ? "1" : d < 0 ? "-1" : "0";
}

}  // namespace

std::string scanCsvHeader() {
    std::string header = "symbol,code,name,bulls,bears,price";
    for (const ScanPeriod& period : kScanPeriods) {
        const std::string key(periodKey(period.period));
        for (const char* series : kSeriesNames)
            header += "," + key + "_" + series + "," + key + "_" + series + "_dir";
    }
    return header + ",error\n";
}

std::string scanCsvRow(const ScanResult& result) {
    const ScanTarget& target = result.target;
    std::string row = field(target.symbol) + ',' + field(target.code) + ',' + field(target.name);
    // With three periods the error row adds 3 + 2 * 3 * 3 = 21 commas plus one more, so error
    // lands in the last of the 25 columns, as in the header.
    if (!result.evaluation) {
        // bulls, bears, price and two fields per series of each period stay empty.
        return row + std::string(3 + 2 * 3 * kScanPeriods.size(), ',') + ',' + field(result.error) + '\n';
    }
    const SecurityEvaluation& evaluation = *result.evaluation;
    row += ',' + std::to_string(evaluation.list.bullCount) + ',' + std::to_string(evaluation.list.bearCount) +
           ',' + numberField(evaluation.table[9].value);
    // Table rows 0 to 8 fill the nine series column pairs in header order, and row 9 was written
    // as the price. The trailing comma leaves error empty.
    for (std::size_t r = 0; r < 9; ++r) {
        row += ',' + numberField(evaluation.table[r].value) + ',' +
               directionField(evaluation.table[r].direction);
    }
    return row + ",\n";
}

std::string scanCsv(std::span<const ScanResult> results) {
    std::string csv = scanCsvHeader();
    for (const ScanResult& result : results) csv += scanCsvRow(result);
    return csv;
}

}  // namespace zorvik
