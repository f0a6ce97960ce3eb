/*
 * Runs the program's alert commands as separate processes against a local fake market process and
 * a fresh data folder, and reads only exit status and printed text. The tests set price and trend
 * alerts, check them online and offline, list and remove them, and cover usage errors. A status of
 * 0 means nothing fired, 3 means an alert fired, 1 means a refused request or a missing alert, and
 * 2 means a usage error.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/fake_market_process.h"

namespace zorvik {
namespace {

using test::lines;
using test::runCli;

// Quotes, minute bars and day bars from the stand-in, on the data folder `dataDir`.
std::map<std::string, std::string> alertEnvironment(const std::string& baseUrl, const std::string& dataDir) {
    // All three market URLs point to the one local process. The data folder keeps the alerts and
    // the stored quotes from one run to the next.
    return {{"ZORVIK_QUOTE_URL", baseUrl},
            {"ZORVIK_SINA_URL", baseUrl},
            {"ZORVIK_TENCENT_URL", baseUrl},
            {"ZORVIK_DATA_DIR", dataDir}};
}

// The stand-in quotes 浦发银行 at 69.86; re-basing its day bars by 0.9
// moves the quote below 65, across the level.
TEST(CliAlert, ACrossFiresOnceAndTheCheckSaysSoByItsStatus) {
    FakeMarketProcess market;
    TempFolder data;
    const auto environment = alertEnvironment(market.baseUrl(), data.path().string());
    const ProcessResult set = runCli({"alert", "add", "sh600000", "--below", "65"}, environment);
    EXPECT_EQ(set.exitStatus, 0) << set.err;
    EXPECT_EQ(set.out, "alert 1 set: sh600000 下穿 65.00\n");
    // An alert whose condition already holds is refused with status 1: the quote is already above
    // 60.
    const ProcessResult past = runCli({"alert", "add", "sh600000", "--above", "60"}, environment);
    EXPECT_EQ(past.exitStatus, 1);
    EXPECT_NE(past.err.find("69.86 已在 60.00 之上"), std::string::npos) << past.err;

    // A symbol the market does not list is refused with status 1, not with a usage error.
    const ProcessResult unlisted = runCli({"alert", "add", "sh999999", "--above", "10"}, environment);
    EXPECT_EQ(unlisted.exitStatus, 1);
    EXPECT_NE(unlisted.err.find("does not list it"), std::string::npos) << unlisted.err;

    // While the quote is still above 65, a check prints nothing and exits 0.
    const ProcessResult quiet = runCli({"alert", "check"}, environment);
    EXPECT_EQ(quiet.exitStatus, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");

    // Scaling the day bars by 0.9 moves the quote from 69.86 to about 62.87, below 65, which is
    // why the next line of output must begin with 62.8.
    ASSERT_TRUE(market.rebaseBars("sh600000", "day", 0.9));
    const ProcessResult fired = runCli({"alert", "check"}, environment);
    EXPECT_EQ(fired.exitStatus, 3) << fired.err;
    const std::vector<std::string> out = lines(fired.out);
    ASSERT_GE(out.size(), 2u) << fired.out;
    EXPECT_EQ(out[0], "浦发银行 600000 下穿 65.00");
    EXPECT_EQ(out[1].rfind("  现价 62.8", 0), 0u) << out[1];
    EXPECT_NE(out[1].find("时间 2026-12-11 15:00:03"), std::string::npos) << out[1];

    // An alert that has fired stays quiet on the next check. The list shows a header line plus the
    // one alert, now in the waiting state.
    const ProcessResult again = runCli({"alert", "check"}, environment);
    EXPECT_EQ(again.exitStatus, 0) << again.out;
    EXPECT_EQ(again.out, "");
    const std::vector<std::string> listed = lines(runCli({"alert", "list"}, environment).out);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].rfind("1,sh600000,浦发银行,下穿 65.00,waiting,2", 0), 0u) << listed[1];
}

// Offline, the stored quotes are the observations: the first one stored,
// then the one a later quote command stored.
TEST(CliAlert, AnOfflineCheckReadsTheStoredQuotes) {
    FakeMarketProcess market;
    TempFolder data;
    const auto environment = alertEnvironment(market.baseUrl(), data.path().string());
    // This environment carries only the data folder, so runs with it reach no market URL and read
    // the quotes that earlier quote runs stored.
    const std::map<std::string, std::string> offline{{"ZORVIK_DATA_DIR", data.path().string()}};
    ASSERT_EQ(runCli({"quote", "sh600000"}, environment).exitStatus, 0);
    const ProcessResult set = runCli({"alert", "add", "--offline", "sh600000", "--below", "65"}, offline);
    ASSERT_EQ(set.exitStatus, 0) << set.err;
    EXPECT_EQ(runCli({"alert", "check", "--offline"}, offline).exitStatus, 0);
    ASSERT_TRUE(market.rebaseBars("sh600000", "day", 0.9));
    // This online quote run stores the re-based quote, and the next offline check then finds it.
    ASSERT_EQ(runCli({"quote", "sh600000"}, environment).exitStatus, 0);
    const ProcessResult fired = runCli({"alert", "check", "--offline"}, offline);
    EXPECT_EQ(fired.exitStatus, 3) << fired.err;
    EXPECT_EQ(lines(fired.out).front(), "浦发银行 600000 下穿 65.00");
    EXPECT_EQ(runCli({"alert", "check", "--offline"}, offline).exitStatus, 0);
}

// A trend alert's first check records the directions of the completed bars
// and fires nothing; its periods are listed.
TEST(CliAlert, ATrendAlertIsSetAndChecked) {
    FakeMarketProcess market;
    TempFolder data;
    const auto environment = alertEnvironment(market.baseUrl(), data.path().string());
    const ProcessResult set = runCli({"alert", "add", "sz000001", "--trend", "30m,day"}, environment);
    EXPECT_EQ(set.exitStatus, 0) << set.err;
    // The first check of a trend alert only records directions, so it prints nothing and exits 0.
    const ProcessResult checked = runCli({"alert", "check"}, environment);
    EXPECT_EQ(checked.exitStatus, 0) << checked.err;
    EXPECT_EQ(checked.out, "");
    const std::vector<std::string> listed = lines(runCli({"alert", "list"}, environment).out);
    ASSERT_EQ(listed.size(), 2u);
    // The condition is quoted as a single CSV field because it contains commas, and the alert's
    // state reads armed.
    EXPECT_EQ(listed[1], "1,sz000001,平安银行,\"趋势转向 30分钟,日线 主趋势,次趋势,多空投票\",armed,");
    EXPECT_EQ(runCli({"alert", "remove", "1"}, environment).exitStatus, 0);
    EXPECT_EQ(lines(runCli({"alert", "list"}, environment).out).size(), 1u);
}

TEST(CliAlert, UsageErrorsAndMissingAlerts) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{"alert"}, 2},
        {{"alert", "add", "sh600000"}, 2},
        {{"alert", "add", "sh600000", "--above", "10", "--below", "9"}, 2},
        {{"alert", "add", "sh600000", "--above", "-1"}, 2},
        {{"alert", "add", "sh600000", "--trend", "5m"}, 2},
        {{"alert", "add", "600000", "--above", "10"}, 2},
        {{"alert", "remove", "0"}, 2},
        {{"alert", "remove", "5"}, 1},
        {{"alert", "list"}, 0},
        {{"alert", "check", "--offline"}, 0},
    };
    // Each case gets a fresh data folder. So removing alert 5 fails with status 1 because no alert
    // exists, while list and an offline check succeed on the empty store.
    for (const Case& c : cases) {
        TempFolder data;
        const ProcessResult result = runCli(c.args, {{"ZORVIK_DATA_DIR", data.path().string()}});
        std::string words;
        for (const std::string& arg : c.args) words += arg + ' ';
        EXPECT_EQ(result.exitStatus, c.status) << words << result.err;
    }
}

}  // namespace
}  // namespace zorvik
