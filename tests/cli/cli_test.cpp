/*
 * Runs the zorvik-cli executable through runCli and checks what the bars and trend subcommands
 * print, either from saved fixture replies given with --input or from downloads served by a
 * FakeMarketProcess whose base URL is passed in ZORVIK_SINA_URL or ZORVIK_TENCENT_URL. A
 * successful run prints a CSV header and numbered rows on stdout and nothing on stderr. A run that
 * finds no bars, or gets no reply, is checked by expectNoData: status 1, empty stdout and one
 * stderr line naming the fixture or symbol.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/fake_market_process.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

// Each data row starts with its zero-based index, so a reply of 320 bars prints 321 lines.
const std::string kBarsHeader = "row,date,open,high,low,close,volume";
// Like the bars header with secondary_trend, main_trend, ma60 and run_count before volume: eleven
// fields, hence the ten commas counted in the trend test.
const std::string kTrendHeader =
    "row,date,open,high,low,close,secondary_trend,main_trend,ma60,run_count,volume";

using test::lines;
using test::runCli;

// The name is appended directly to gtest's TempDir, which ends in a path separator.
std::string writeTempFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(CliBars, PrintsTheMinuteBarsOfASavedReply) {
    ProcessResult result =
        runCli({"bars", "--period", "30m", "--input", fixturePath("sina_minute_sh000001_30.txt")});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(result.out.back(), '\n');
    auto out = lines(result.out);
    // Header plus rows 0 to 319, the last of which is checked below.
    ASSERT_EQ(out.size(), 321u);
    EXPECT_EQ(out[0], kBarsHeader);
    EXPECT_EQ(out[1], "0,2026-10-19 10:00:00,3219.448,3227.816,3214.305,3223.928,13363187");
    // Prices are printed without trailing zeros: the close 3300 has no decimals.
    EXPECT_EQ(out[320], "319,2026-12-11 15:00:00,3278.275,3300.271,3267.526,3300,10191979");
}

TEST(CliBars, PrintsDayBarsInTableColumnOrderWithEmptyCellsAsEmptyFields) {
    ProcessResult result =
        runCli({"bars", "--period", "day", "--input", fixturePath("tencent_day_sh600519.txt")});
    EXPECT_EQ(result.exitStatus, 0);
    auto out = lines(result.out);
    ASSERT_EQ(out.size(), 321u);
    EXPECT_EQ(out[320], "319,2026-12-11 00:00:00,77.497,78.294,77.398,77.652,1469672");

    // The first bar holds only date and two prices, which land in open and close with high, low
    // and volume left empty; 10.00 prints as 10 and 10.50 as 10.5. The second bar's single
    // unparsable cell leaves a row with only its index.
    std::string shortBar =
        writeTempFile("short_bar.txt", R"(x={"day":[["2024-01-02","10.00","10.50"],["bad"]]})");
    // Options also accept the --name=value form.
    result = runCli({"bars", "--period=week", "--input=" + shortBar});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, kBarsHeader + "\n0,2024-01-02 00:00:00,10,,,10.5,\n1,,,,,,\n");
}

TEST(CliBars, DownloadedBarsMatchTheSavedReply) {
    FakeMarketProcess market;
    ProcessResult downloaded = runCli({"bars", "--period", "day", "--symbol", "sh600519"},
                                      {{"ZORVIK_TENCENT_URL", market.baseUrl() + "/"}});
    ProcessResult saved =
        runCli({"bars", "--period", "day", "--input", fixturePath("tencent_day_sh600519.txt")});
    EXPECT_EQ(downloaded.exitStatus, 0) << downloaded.err;
    // Equal stdout means the downloaded reply and the saved fixture give the same table.
    EXPECT_EQ(downloaded.out, saved.out);
}

TEST(CliTrend, PrintsTheNewest145BarsWithTheirTrends) {
    FakeMarketProcess market;
    ProcessResult result =
        runCli({"trend", "--period", "30m", "--symbol", "sh000001"}, {{"ZORVIK_SINA_URL", market.baseUrl()}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    auto out = lines(result.out);
    // Without --shown the table holds the header and rows 0 to 144.
    ASSERT_EQ(out.size(), 146u);
    EXPECT_EQ(out[0], kTrendHeader);
    for (std::size_t i = 1; i < out.size(); ++i) {
        // rfind at position 0 is a prefix test: row i of the output starts with index i - 1.
        EXPECT_EQ(out[i].rfind(std::to_string(i - 1) + ",", 0), 0u) << out[i];
        EXPECT_EQ(std::count(out[i].begin(), out[i].end(), ','), 10) << out[i];
    }
    // This is the last bar of the saved 30m reply (row 319 there), renumbered 144 because only the
    // newest bars are shown.
    EXPECT_EQ(out[145].rfind("144,2026-12-11 15:00:00,3278.275,3300.271,3267.526,3300,", 0), 0u) << out[145];
    EXPECT_EQ(out[145].substr(out[145].rfind(',')), ",10191979");
}

TEST(CliTrend, ShownSetsTheNumberOfRows) {
    FakeMarketProcess market;
    ProcessResult result = runCli({"trend", "--period", "month", "--shown", "89", "--symbol", "sh600519"},
                                  {{"ZORVIK_TENCENT_URL", market.baseUrl()}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // --shown N prints rows 0 to N, so 89 gives 90 rows plus the header.
    EXPECT_EQ(lines(result.out).size(), 91u);
}

/// A run that found no bars or no reply: status 1, no output, one line on
/// stderr that names what it was looking for.
void expectNoData(const ProcessResult& result, const std::string& mentions) {
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    // Prefix test: the message starts with the tool name.
    EXPECT_EQ(result.err.rfind("zorvik-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(mentions), std::string::npos) << result.err;
}

TEST(CliNoData, SavedRepliesWithoutBarsExitWithStatus1) {
    struct Case {
        const char* command;
        const char* period;
        const char* fixture;
    };
    // A null reply, a JSONP null, an HTML 404 page in GBK and an unknown Tencent reply must each
    // count as no bars rather than a parse error.
    const Case cases[] = {
        {"bars", "5m", "sina_null.txt"},
        {"trend", "5m", "sina_jsonp_null.txt"},
        {"bars", "60m", "html_404_gbk.txt"},
        {"trend", "month", "tencent_unknown.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The fixture name is searched for in the message, which must name the file it read.
        expectNoData(runCli({c.command, "--period", c.period, "--input", fixturePath(c.fixture)}), c.fixture);
    }
}

TEST(CliNoData, UnknownSymbolsAndFailedDownloadsExitWithStatus1) {
    FakeMarketProcess market;
    // The fake market resets the connection of requests that mention sh600000.
    ASSERT_TRUE(market.addFault("reset", "sh600000"));
    // The fake market lists no sh999999 or sz999999 and resets sh600000.
    const std::map<std::string, std::string> environment = {{"ZORVIK_SINA_URL", market.baseUrl()},
                                                            {"ZORVIK_TENCENT_URL", market.baseUrl()}};
    struct Case {
        const char* name;
        const char* command;
        const char* period;
        const char* symbol;
    };
    const Case cases[] = {
        {"unknown symbol, minute bars", "bars", "30m", "sh999999"},
        {"unknown symbol, minute trend", "trend", "5m", "sz999999"},
        {"unknown symbol, day bars", "bars", "day", "sz999999"},
        {"unknown symbol, week trend", "trend", "week", "sh999999"},
        {"connection reset, minute bars", "bars", "30m", "sh600000"},
        {"connection reset, day trend", "trend", "day", "sh600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unknown symbols and reset connections both end as no data, with the symbol in the
        // message.
        expectNoData(runCli({c.command, "--period", c.period, "--symbol", c.symbol}, environment), c.symbol);
    }

    // The message of a service that does not answer names where it was asked.
    expectNoData(runCli({"bars", "--period", "day", "--symbol", "sh600519"},
                        {{"ZORVIK_TENCENT_URL", "http://127.0.0.1:1"}}),
                 "127.0.0.1:1");
}

}  // namespace
}  // namespace zorvik
