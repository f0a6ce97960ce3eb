/*
 * Tests for the day, week and month bar reader. dayBarsUrl builds the request. parseDayBars turns
 * a reply into a BarTable whose columns run date, open, high, low, close, volume, while each item
 * list in the reply runs date, open, close, high, low, volume. DATA_TX joins the two steps through
 * a Fetcher, and StubFetcher records the URL and charset of each request. The cases pin down how
 * partial, odd and empty replies read, both from inline strings and from recorded reply fixtures.
 */
#include "market/day_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "market/expect_rows.h"
#include "stub_fetcher.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

using Cell = std::optional<double>;

// Expected cells of one bar; the date is optional so a case can expect an unreadable date to come
// out empty.
struct Row {
    std::optional<DateTime> date;
    Cell open, high, low, close, volume;
};

// Fixes the template argument of expectBarRows to Row, so call sites can pass nested braced lists;
// a braced list cannot deduce a template parameter.
void expectRows(const BarTable& table, const std::vector<Row>& expected, const std::string& label) {
    expectBarRows(table, expected, label);
}

// Every period, whether day, week or month, asks for the same _var name and for 320 bars with the
// qfq setting, appended to whatever base URL is given.
TEST(DayBars, UrlSendsKlineDayqfqForEveryPeriod) {
    EXPECT_EQ(dayBarsUrl("https://proxy.finance.qq.com", "sh600519", "day"),
              "https://proxy.finance.qq.com/ifzqgtimg/appstock/app/newfqkline/get"
              "?_var=kline_dayqfq&param=sh600519,day,,,320,qfq");
    EXPECT_EQ(dayBarsUrl("http://127.0.0.1:9", "sz000001", "week"),
              "http://127.0.0.1:9/ifzqgtimg/appstock/app/newfqkline/"
              "get?_var=kline_dayqfq&param=sz000001,week,,,320,qfq");
    EXPECT_EQ(dayBarsUrl("http://127.0.0.1:9", "sh000001", "month"),
              "http://127.0.0.1:9/ifzqgtimg/appstock/app/newfqkline/"
              "get?_var=kline_dayqfq&param=sh000001,month,,,320,qfq");
}

// In the first case the items "10.00","10.50","10.80","9.90","800" read as open 10.0, close 10.5,
// high 10.8, low 9.9 and volume 800, and so land in the table as 10.0, 10.8, 9.9, 10.5, 800.
TEST(DayBars, ReordersDateOpenCloseHighLowVolumeIntoTableColumns) {
    const DateTime jan2{2024, 1, 2};
    const DateTime jan3{2024, 1, 3};
    struct Case {
        const char* name;
        std::string reply;
        std::vector<Row> expected;
    };
    // Replies are read under either the "qfqday" or the "day" key and behind any name before "=".
    // Items after the sixth are ignored. A missing item leaves its cell empty, a present item
    // without a leading number reads 0, and replies with no bar list give no rows.
    const Case cases[] = {
        {"one bar",
         R"(kline_dayqfq={"code":0,"msg":"","data":{"sz000001":{"qfqday":[["2024-01-02","10.00","10.50","10.80","9.90","800"]],"qt":{}}}})",
         {{jan2, 10.0, 10.8, 9.9, 10.5, 800}}},
        {"a dividend object as seventh item and the eleven items of the live service",
         R"(kline_dayqfq={"data":{"sh600519":{"qfqday":[["2024-01-02","10.00","10.50","10.80","9.90","800",{}],)"
         R"(["2024-01-03","1700.000","1691.000","1708.990","1686.480","20459.000",{"nd":"2022","fh_sh":"259.11",)"
         R"("djr":"2023-06-29","cqr":"2023-06-30","FHcontent":"10\u6d3e259.11\u5143"},"0.16","345.1","0.00","0.00"]]}}})",
         {{jan2, 10.0, 10.8, 9.9, 10.5, 800}, {jan3, 1700.0, 1708.99, 1686.48, 1691.0, 20459}}},
        {"a bar with fewer than six items leaves the missing cells empty",
         R"(x={"day":[["2024-01-02","10.00","10.50"],["2024-01-03"]]})",
         {{jan2, 10.0, std::nullopt, std::nullopt, 10.5, std::nullopt},
          {jan3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
        {"an unreadable date stays empty and an item without a number reads 0",
         R"(x={"day":[["2024-02-30","abc","10.50","","9.90","-"]]})",
         {{std::nullopt, 0.0, 0.0, 9.9, 10.5, 0.0}}},
        {"a time of day is dropped: day bars are dated at midnight",
         R"(x={"day":[["2024-01-02 15:00:00","1","2","3","0.5","7"]]})",
         {{jan2, 1.0, 3.0, 0.5, 2.0, 7.0}}},
        {"the array ends at a second \"[[\"",
         R"(x=[["2024-01-02","1","2","3","0.5","7"],[["2024-01-03","1","2","3","0.5","7"]])",
         {{jan2, 1.0, 3.0, 0.5, 2.0, 7.0}}},
        {"an unknown symbol: empty day list",
         R"(kline_dayqfq={"code":0,"msg":"","data":{"sh999999":{"day":[],"qt":{}}}})",
         {}},
        {"an empty bar array", R"(x={"day":[[]]})", {}},
        {"empty reply", "", {}},
        {"null", "null", {}},
        {"error object", R"({"code":-1,"msg":"param error","data":[]})", {}},
    };
    // Each case is labelled by its name, so a failing row shows which reply it came from.
    for (const auto& c : cases) expectRows(parseDayBars(c.reply), c.expected, c.name);
}

// The stock fixture holds 320 bars, oldest first, from 2025-09-22 to 2026-12-11, and one of them
// carries a dividend record.
TEST(DayBars, StockReplyWithDividendsReadsAll320Bars) {
    BarTable table = parseDayBars(fixtureBytes("tencent_day_sh600519.txt"));
    ASSERT_EQ(table.rows.size(), 320u);
    EXPECT_EQ(table.rows.front().date, (DateTime{2025, 9, 22}));

    // The ex-dividend day 2025-11-03 carries a record object as seventh item.
    auto dividendDay = std::find_if(table.rows.begin(), table.rows.end(), [](const Bar& bar) {
        return bar.date == DateTime{2025, 11, 3};
    });
    ASSERT_NE(dividendDay, table.rows.end());
    // The found bar is wrapped in a one-row table so the same row comparison can check it.
    expectRows(BarTable{{*dividendDay}}, {{DateTime{2025, 11, 3}, 78.442, 78.864, 77.924, 78.246, 2226761}},
               "dividend day");

    expectRows(BarTable{{table.rows.back()}},
               {{DateTime{2026, 12, 11}, 77.497, 78.294, 77.398, 77.652, 1469672}}, "newest bar");
}

// The index fixture keys its bars under "day" rather than "qfqday". The loop checks that every
// date is present and strictly later than the one before it.
TEST(DayBars, IndexReplyUnderTheDayKeyReads320Bars) {
    BarTable table = parseDayBars(fixtureBytes("tencent_day_sh000001.txt"));
    ASSERT_EQ(table.rows.size(), 320u);
    expectRows(BarTable{{table.rows.back()}},
               {{DateTime{2026, 12, 11}, 3263.542, 3303.314, 3260.985, 3300.0, 120042815}}, "newest bar");
    // Starts at 1 so each row can be compared with its predecessor; the ASSERT stops at the first
    // empty date before it is dereferenced.
    for (std::size_t i = 1; i < table.rows.size(); ++i) {
        ASSERT_TRUE(table.rows[i].date.has_value()) << i;
        EXPECT_LT(*table.rows[i - 1].date, *table.rows[i].date) << i;
    }
}

TEST(DayBars, UnknownSymbolReplyGivesNoRows) {
    EXPECT_TRUE(parseDayBars(fixtureBytes("tencent_unknown.txt")).rows.empty());
}

// DATA_TX must make exactly one request, to the URL dayBarsUrl gives for the same arguments,
// decoded as Gb2312, and must return the parsed rows of that reply.
TEST(DayBars, DataTxFetchesTheDayUrlAsGb2312AndParsesTheReply) {
    StubFetcher fetcher(R"(x={"day":[["2024-01-02","10.00","10.50","10.80","9.90","800"]]})");
    BarTable table = DATA_TX(fetcher, "http://host", "sh000300", "week");
    ASSERT_EQ(fetcher.urls().size(), 1u);
    EXPECT_EQ(fetcher.urls()[0], dayBarsUrl("http://host", "sh000300", "week"));
    EXPECT_EQ(fetcher.charsets()[0], Charset::Gb2312);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].close, 10.5);
}

}  // namespace
}  // namespace zorvik
