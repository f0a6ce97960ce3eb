#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_market_process.h"
#include "support/fixture_file.h"
#include "support/run_process.h"

namespace zorvik {
namespace {

const std::string kBarsHeader = "row,date,open,high,low,close,volume";
const std::string kTrendHeader = "row,date,open,high,low,close,secondary_trend,main_trend,ma60,run_count,volume";

ProcessResult runCli(std::vector<std::string> args, const std::map<std::string, std::string>& environment = {}) {
    args.insert(args.begin(), ZORVIK_CLI);
    return runProcess(args, environment);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::string writeTempFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(CliBars, PrintsTheMinuteBarsOfASavedReply) {
    ProcessResult result = runCli({"bars", "--period", "30m", "--input", fixturePath("sina_minute_sh000001_30.txt")});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(result.out.back(), '\n');
    auto out = lines(result.out);
    ASSERT_EQ(out.size(), 321u);
    EXPECT_EQ(out[0], kBarsHeader);
    EXPECT_EQ(out[1], "0,2026-10-19 10:00:00,3219.448,3227.816,3214.305,3223.928,13363187");
    EXPECT_EQ(out[320], "319,2026-12-11 15:00:00,3278.275,3300.271,3267.526,3300,10191979");
}

TEST(CliBars, PrintsDayBarsInTableColumnOrderWithEmptyCellsAsEmptyFields) {
    ProcessResult result = runCli({"bars", "--period", "day", "--input", fixturePath("tencent_day_sh600519.txt")});
    EXPECT_EQ(result.exitStatus, 0);
    auto out = lines(result.out);
    ASSERT_EQ(out.size(), 321u);
    EXPECT_EQ(out[320], "319,2026-12-11 00:00:00,77.497,78.294,77.398,77.652,1469672");

    std::string shortBar = writeTempFile("short_bar.txt", R"(x={"day":[["2024-01-02","10.00","10.50"],["bad"]]})");
    result = runCli({"bars", "--period=week", "--input=" + shortBar});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, kBarsHeader + "\n0,2024-01-02 00:00:00,10,,,10.5,\n1,,,,,,\n");
}

TEST(CliBars, RepliesWithoutBarsPrintOnlyTheHeader) {
    for (const char* fixture : {"sina_null.txt", "sina_jsonp_null.txt", "html_404_gbk.txt"}) {
        ProcessResult result = runCli({"bars", "--period", "5m", "--input", fixturePath(fixture)});
        EXPECT_EQ(result.exitStatus, 0) << fixture;
        EXPECT_EQ(result.out, kBarsHeader + "\n") << fixture;
    }
    ProcessResult result = runCli({"bars", "--period", "month", "--input", fixturePath("tencent_unknown.txt")});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, kBarsHeader + "\n");
}

TEST(CliBars, DownloadedBarsMatchTheSavedReply) {
    FakeMarketProcess market;
    ProcessResult downloaded =
        runCli({"bars", "--period", "day", "--symbol", "sh600519"}, {{"ZORVIK_TENCENT_URL", market.baseUrl() + "/"}});
    ProcessResult saved = runCli({"bars", "--period", "day", "--input", fixturePath("tencent_day_sh600519.txt")});
    EXPECT_EQ(downloaded.exitStatus, 0) << downloaded.err;
    EXPECT_EQ(downloaded.out, saved.out);
}

TEST(CliTrend, PrintsTheNewest145BarsWithTheirTrends) {
    FakeMarketProcess market;
    ProcessResult result =
        runCli({"trend", "--period", "30m", "--symbol", "sh000001"}, {{"ZORVIK_SINA_URL", market.baseUrl()}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    auto out = lines(result.out);
    ASSERT_EQ(out.size(), 146u);
    EXPECT_EQ(out[0], kTrendHeader);
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i].rfind(std::to_string(i - 1) + ",", 0), 0u) << out[i];
        EXPECT_EQ(std::count(out[i].begin(), out[i].end(), ','), 10) << out[i];
    }
    EXPECT_EQ(out[145].rfind("144,2026-12-11 15:00:00,3278.275,3300.271,3267.526,3300,", 0), 0u) << out[145];
    EXPECT_EQ(out[145].substr(out[145].rfind(',')), ",10191979");
}

TEST(CliTrend, ShownSetsTheNumberOfRows) {
    FakeMarketProcess market;
    ProcessResult result = runCli({"trend", "--period", "month", "--shown", "89", "--symbol", "sh600519"},
                                  {{"ZORVIK_TENCENT_URL", market.baseUrl()}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(lines(result.out).size(), 91u);
}

TEST(CliErrors, BadRequestsExitWithStatus2AndOneLineOnStderr) {
    FakeMarketProcess market;
    ASSERT_TRUE(market.addFault("reset", "sh600000"));
    // Minute bars come from the fake market (which resets sh600000); day bars
    // from a port where nothing listens.
    const std::map<std::string, std::string> environment = {{"ZORVIK_SINA_URL", market.baseUrl()},
                                                             {"ZORVIK_TENCENT_URL", "http://127.0.0.1:1"}};
    const std::string input = fixturePath("sina_null.txt");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"no arguments", {}},
        {"unknown command", {"candles", "--period", "day", "--input", input}},
        {"unknown option", {"bars", "--period", "day", "--input", input, "--colour", "red"}},
        {"unknown period", {"bars", "--period", "7m", "--input", input}},
        {"missing period", {"bars", "--input", input}},
        {"option without value", {"bars", "--input", input, "--period"}},
        {"no source", {"bars", "--period", "day"}},
        {"both sources", {"bars", "--period", "day", "--input", input, "--symbol", "sh600519"}},
        {"missing input file", {"bars", "--period", "day", "--input", "/nonexistent/reply.txt"}},
        {"input is a folder", {"bars", "--period", "day", "--input", ::testing::TempDir()}},
        {"shown for bars", {"bars", "--period", "day", "--shown", "10", "--input", input}},
        {"shown not a number", {"trend", "--period", "day", "--shown", "ten", "--input", input}},
        {"connection reset", {"bars", "--period", "30m", "--symbol", "sh600000"}},
        {"nothing listening", {"bars", "--period", "day", "--symbol", "sh600519"}},
    };
    for (const auto& c : cases) {
        ProcessResult result = runCli(c.args, environment);
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        ASSERT_FALSE(result.err.empty()) << c.name;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.back(), '\n') << c.name;
    }
}

}  // namespace
}  // namespace zorvik
