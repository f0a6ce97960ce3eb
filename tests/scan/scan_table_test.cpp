/*
 * Tests the ordering of scan results and their CSV output. evaluated builds a result that carries
 * only bull and bear counts, failed builds one that carries only an error, and fieldCount counts
 * CSV fields while skipping quoted commas. Ranking puts most bulls first, then fewest bears, then
 * symbol, with error rows last; every CSV row must have as many fields as the header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scan/scan_csv.h"
#include "scan/scan_ranking.h"

namespace zorvik {
namespace {

// The code is the symbol without its two-letter market prefix and the name is "名" plus the symbol,
// so each column shows where it came from.
ScanResult evaluated(const std::string& symbol, int bulls, int bears) {
    SecurityEvaluation evaluation;
    evaluation.list.bullCount = bulls;
    evaluation.list.bearCount = bears;
    ScanResult result;
    result.target = {symbol, symbol.substr(2), "名" + symbol};
    result.evaluation = evaluation;
    return result;
}

ScanResult failed(const std::string& symbol) {
    return failedScan({symbol, "", ""}, "unknown symbol", "代码无效");
}

std::vector<std::string> symbolsOf(const std::vector<ScanResult>& results) {
    std::vector<std::string> symbols;
    for (const ScanResult& r : results) symbols.push_back(r.target.symbol);
    return symbols;
}

// A doubled quote flips the state twice and leaves it unchanged, so escaped quotes inside a quoted
// field are counted correctly.
std::size_t fieldCount(const std::string& line) {
    // Quoted commas do not separate fields.
    std::size_t count = 1;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++count;
    }
    return count;
}

TEST(ScanRanking, MostBullsThenFewestBearsThenSymbolAndErrorsLast) {
    std::vector<ScanResult> results = {
        failed("sz000009"),           evaluated("sh600003", 10, 8), evaluated("sz000001", 12, 6),
        evaluated("sh000001", 12, 6), failed("sh000009"),           evaluated("sh600002", 10, 2),
        evaluated("sh600001", 0, 18),
    };
    rankScanResults(results);
    // sh000001 and sz000001 tie at 12 bulls and 6 bears and fall back to symbol order; sh600002
    // with 2 bears beats sh600003 with 8; the two error rows come last in symbol order.
    EXPECT_EQ(symbolsOf(results), (std::vector<std::string>{"sh000001", "sz000001", "sh600002", "sh600003",
                                                            "sh600001", "sh000009", "sz000009"}));
}

TEST(ScanCsv, HeaderNamesEveryPeriodSeriesAndDirection) {
    EXPECT_EQ(scanCsvHeader(),
              "symbol,code,name,bulls,bears,price,"
              "30m_main,30m_main_dir,30m_secondary,30m_secondary_dir,30m_ma60,30m_ma60_dir,"
              "60m_main,60m_main_dir,60m_secondary,60m_secondary_dir,60m_ma60,60m_ma60_dir,"
              "day_main,day_main_dir,day_secondary,day_secondary_dir,day_ma60,day_ma60_dir,error\n");
}

TEST(ScanCsv, AnEvaluatedRowCarriesVotesPriceAndEveryTrendWithItsDirection) {
    ScanResult result = evaluated("sh600519", 11, 7);
    EvaluationTable& table = result.evaluation->table;
    // Rows 0 to 8 get values 70.125 to 78.125 and directions -1, 0, 1 repeating, so each value and
    // direction lands in a known column.
    for (int r = 0; r < 9; ++r) table[r] = {70.0 + r + 0.125, r % 3 - 1.0, "label"};
    table[4].value.reset();  // an empty value stays an empty field
    table[9] = {77.652, 0.0, "现价"};
    // Symbol, code, name, bulls, bears, the price from row 9, nine value and direction pairs, then
    // an empty error field; row 4's empty value leaves ",," but its direction 0 is kept.
    EXPECT_EQ(scanCsvRow(result),
              "sh600519,600519,名sh600519,11,7,77.652,"
              "70.125,-1,71.125,0,72.125,1,73.125,-1,,0,75.125,1,76.125,-1,77.125,0,78.125,1,\n");
    EXPECT_EQ(fieldCount(scanCsvRow(result)), fieldCount(scanCsvHeader()));
}

TEST(ScanCsv, AnErrorRowHasItsErrorAndNoVotes) {
    // A field holding a comma or a quote is wrapped in quotes with inner quotes doubled, and an
    // error row leaves the code through every direction column empty.
    const struct {
        ScanResult result;
        const char* row;
    } cases[] = {
        {failed("sh999999"), "sh999999,,,,,,,,,,,,,,,,,,,,,,,,unknown symbol\n"},
        {failedScan({"x,\"y\"", "", ""}, "a, b", ""), "\"x,\"\"y\"\"\",,,,,,,,,,,,,,,,,,,,,,,,\"a, b\"\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanCsvRow(c.result), c.row);
        EXPECT_EQ(fieldCount(scanCsvRow(c.result)), fieldCount(scanCsvHeader()));
    }
}

}  // namespace
}  // namespace zorvik
