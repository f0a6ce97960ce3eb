#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/fake_market_process.h"

namespace zorvik {
namespace {

using test::fields;
using test::lines;
using test::runCli;

std::map<std::string, std::string> quoteEnvironment(const std::string& baseUrl, const std::string& dataDir) {
    return {{"ZORVIK_QUOTE_URL", baseUrl}, {"ZORVIK_DATA_DIR", dataDir}};
}

// One row per security in the order asked, 涨跌 and 涨幅 as the stand-in's own
// fields 31 and 32 say; the suspended one says 停牌, the unknown one says so
// and makes the status 1 while the others are still printed.
TEST(CliQuote, PrintsOneRowPerSecurity) {
    FakeMarketProcess market;
    TempFolder data;
    const ProcessResult result = runCli({"quote", "--csv", "sh600000", "sh600004", "sh999999", "sh000001"},
                                        quoteEnvironment(market.baseUrl(), data.path().string()));
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    const std::vector<std::string> out = lines(result.out);
    ASSERT_EQ(out.size(), 5u) << result.out;
    EXPECT_EQ(out[0], "symbol,name,price,change,percent,time,note");
    EXPECT_EQ(out[1], "sh600000,浦发银行,69.86,-0.33,-0.47%,2026-12-11 15:00:03,");
    EXPECT_EQ(out[2], "sh600004,白云机场,停牌,,,2026-12-11 15:00:03,");
    EXPECT_EQ(fields(out[3])[0], "sh999999");
    EXPECT_NE(out[3].find("unknown"), std::string::npos);
    EXPECT_EQ(out[4], "sh000001,上证指数,3300.00,48.52,1.49%,2026-12-11 15:00:03,");
}

// The quotes downloaded are stored: --offline prints them without a
// download, marked as stored; a failed download prints them too.
TEST(CliQuote, StoresTheQuotesAndPrintsThemOffline) {
    TempFolder data;
    {
        FakeMarketProcess market;
        const ProcessResult first = runCli({"quote", "sh600000", "sz000001"},
                                           quoteEnvironment(market.baseUrl(), data.path().string()));
        EXPECT_EQ(first.exitStatus, 0) << first.err;
        EXPECT_NE(first.out.find("浦发银行"), std::string::npos) << first.out;
    }
    const ProcessResult offline = runCli({"quote", "--offline", "--csv", "sz000001", "sh600000"},
                                         {{"ZORVIK_DATA_DIR", data.path().string()}});
    EXPECT_EQ(offline.exitStatus, 0) << offline.err;
    const std::vector<std::string> out = lines(offline.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], "sz000001,平安银行,22.22,0.37,1.69%,2026-12-11 15:00:03,stored");
    EXPECT_EQ(out[2], "sh600000,浦发银行,69.86,-0.33,-0.47%,2026-12-11 15:00:03,stored");

    const ProcessResult unreachable = runCli({"quote", "--csv", "sh600000", "sh600519"},
                                             quoteEnvironment("http://127.0.0.1:9", data.path().string()));
    EXPECT_EQ(unreachable.exitStatus, 1);  // sh600519 has no quote at all
    EXPECT_NE(unreachable.err.find("no reply from the quote service"), std::string::npos) << unreachable.err;
    EXPECT_NE(unreachable.out.find("sh600000,浦发银行,69.86"), std::string::npos) << unreachable.out;
}

TEST(CliQuote, AWatchlistAndUsageErrors) {
    FakeMarketProcess market;
    TempFolder data;
    const std::string watchlist = (data.path() / "my.txt").string();
    {
        // GBK: 000001,平安银行,sz000001|600000,浦发银行,sh600000|
        std::ofstream(watchlist, std::ios::binary) << "000001,\xC6\xBD\xB0\xB2\xD2\xF8\xD0\xD0,sz000001|"
                                                      "600000,\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0,sh600000|\r\n";
    }
    const ProcessResult result = runCli({"quote", "--csv", "--watchlist", watchlist},
                                        quoteEnvironment(market.baseUrl(), data.path().string()));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> out = lines(result.out);
    ASSERT_EQ(out.size(), 3u) << result.out;
    EXPECT_EQ(fields(out[1])[0], "sh600000");  // newest first, as the panel shows them
    EXPECT_EQ(fields(out[2])[0], "sz000001");
    EXPECT_EQ(runCli({"quote"}).exitStatus, 2);
    EXPECT_EQ(runCli({"quote", "sh60000"}).exitStatus, 2);
    EXPECT_EQ(runCli({"quote", "sh600000,sz000001"}).exitStatus, 2);
}

}  // namespace
}  // namespace zorvik
