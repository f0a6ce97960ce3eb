/*
 * Checks the minute-bar path: minuteBarsUrl builds the request, parseMinuteBars cuts a reply into
 * a BarTable, and DATA joins the two through a Fetcher. Most tests feed replies straight to the
 * parser, from inline strings or fixture files. Each expected row is written as a MinuteRow and
 * compared through expectBarRows. In the fetch test a stub records the URL and charset it is asked
 * for, so the request can be checked with no network.
 */
#include "market/minute_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/expect_rows.h"
#include "market/fetcher.h"
#include "stub_fetcher.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

// A minute-bar row: the reader stores every numeric column, 0 when unreadable.
struct MinuteRow {
    // Empty when the day value is not a calendar date or the record holds no key-value pair, as
    // the cases below expect.
    std::optional<DateTime> date;
    double open, high, low, close, volume;
};

// Lets every minute test give its rows in the MinuteRow shape; the label carries the case name
// into any failure message.
void expectMinuteRows(const BarTable& table, const std::vector<MinuteRow>& expected,
                      const std::string& label) {
    expectBarRows(table, expected, label);
}

// The base URL is used as given, with the path and query appended to it. The scale is passed
// through unchanged, while ma=no and datalen=320 are fixed, so every request asks for the 320
// newest bars.
TEST(MinuteBars, UrlAsksForThe320NewestBarsWithoutAverages) {
    EXPECT_EQ(minuteBarsUrl("https://money.finance.sina.com.cn", "sh000001", 30),
              "https://money.finance.sina.com.cn/quotes_service/api/json_v2.php/CN_MarketData.getKLineData"
              "?symbol=sh000001&scale=30&ma=no&datalen=320");
    EXPECT_EQ(minuteBarsUrl("http://127.0.0.1:8080", "sz300750", 5),
              "http://127.0.0.1:8080/quotes_service/api/json_v2.php/CN_MarketData.getKLineData"
              "?symbol=sz300750&scale=5&ma=no&datalen=320");
}

// The cases set how a reply is cut. A brace pair gives one record and fields are taken in order. A
// missing column, or a value without leading digits, reads 0. A record with no key-value pair
// still yields a row of zeros with no date. A reply with no record gives an empty table.
TEST(MinuteBars, CutsRecordsFieldsAndValuesAtTheSeparators) {
    const DateTime t1030{2024, 1, 2, 10, 30, 0};
    const DateTime t1100{2024, 1, 2, 11, 0, 0};
    struct Case {
        const char* name;
        std::string reply;
        std::vector<MinuteRow> expected;
    };
    // Worked values: in the sixth case "x1" reads 0 although a digit follows, and "-0.5" keeps its
    // sign. In the second case, amount and ma_price5 come after volume and leave the row
    // unchanged.
    const Case cases[] = {
        {"two records, the last ending in quote, brace and bracket",
         R"([{"day":"2024-01-02 10:30:00","open":"10.000","high":"10.800","low":"9.900","close":"10.500","volume":"800"},)"
         R"({"day":"2024-01-02 11:00:00","open":"10.500","high":"10.600","low":"10.400","close":"10.450","volume":"1200"}])",
         {{t1030, 10.0, 10.8, 9.9, 10.5, 800}, {t1100, 10.5, 10.6, 10.4, 10.45, 1200}}},
        {"fields after the sixth are ignored",
         R"([{"day":"2024-01-02 10:30:00","open":"30.680","high":"30.820","low":"30.600","close":"30.750",)"
         R"("volume":"13461959","amount":"413422934.6641","ma_price5":37.768}])",
         {{t1030, 30.68, 30.82, 30.6, 30.75, 13461959}}},
        {"a record with fewer fields reads 0 for the missing columns",
         R"([{"day":"2024-01-02 10:30:00","open":"10.5"}])",
         {{t1030, 10.5, 0, 0, 0, 0}}},
        {"a record without a key-value pair beside a good one",
         R"([{"day":"2024-01-02 10:30:00","open":"1","high":"2","low":"0.5","close":"1.5","volume":"100"},{broken}])",
         {{t1030, 1, 2, 0.5, 1.5, 100}, {std::nullopt, 0, 0, 0, 0, 0}}},
        {"a date that is no calendar date leaves the date empty",
         R"([{"day":"2024-13-45 10:30:00","open":"1","high":"2","low":"0.5","close":"1.5","volume":"100"}])",
         {{std::nullopt, 1, 2, 0.5, 1.5, 100}}},
        {"a date without time is midnight; numbers without digits read 0",
         R"([{"day":"2019-12-27","open":"--","high":"","low":"x1","close":"-0.5","volume":"7211017"}])",
         {{DateTime{2019, 12, 27}, 0, 0, 0, -0.5, 7211017}}},
        {"the JSONP wrapper sits before the first key and is discarded with it",
         "/*<script>location.href='//sina.com';</script>*/\n=([{\"day\":\"2024-01-02 "
         "10:30:00\",\"open\":\"7.580\","
         "\"high\":\"7.590\",\"low\":\"7.570\",\"close\":\"7.570\",\"volume\":\"342800\"}]);",
         {{t1030, 7.58, 7.59, 7.57, 7.57, 342800}}},
        {"empty reply", "", {}},
        {"null", "null", {}},
        {"null with a line end", "null\n", {}},
        {"empty array", "[]", {}},
        {"JSONP null", "/*<script>location.href='//sina.com';</script>*/\n=(null);", {}},
        {"short error text", "Service Unavailable", {}},
    };
    // Each case's name goes with its comparison, so a failing row points at its case.
    for (const auto& c : cases) expectMinuteRows(parseMinuteBars(c.reply), c.expected, c.name);
}

// The 404 page is first decoded with Charset::Gb2312, as a fetched reply would be. None of the
// three replies holds a key-value pair, so each yields an empty table.
TEST(MinuteBars, ErrorPagesWithoutKeyValuePairsGiveNoRows) {
    EXPECT_TRUE(parseMinuteBars(DecodeText(fixtureBytes("html_404_gbk.txt"), Charset::Gb2312)).rows.empty());
    EXPECT_TRUE(parseMinuteBars(fixtureBytes("sina_null.txt")).rows.empty());
    EXPECT_TRUE(parseMinuteBars(fixtureBytes("sina_jsonp_null.txt")).rows.empty());
}

// The fixture holds as many records as the URL asks for. Row 0 is the oldest and row 319 the
// newest. The loop checks that every date is present and strictly later than the one before, so a
// repeated date or a reversed order fails.
TEST(MinuteBars, A320RecordReplyFillsRows0To319OldestFirst) {
    BarTable table = parseMinuteBars(fixtureBytes("sina_minute_sh000001_30.txt"));
    ASSERT_EQ(table.rows.size(), 320u);

    const Bar& first = table.rows.front();
    EXPECT_EQ(first.date, (DateTime{2026, 10, 19, 10, 0, 0}));
    EXPECT_EQ(first.open, 3219.448);
    EXPECT_EQ(first.high, 3227.816);
    EXPECT_EQ(first.low, 3214.305);
    EXPECT_EQ(first.close, 3223.928);
    EXPECT_EQ(first.volume, 13363187.0);

    const Bar& last = table.rows[319];
    EXPECT_EQ(last.date, (DateTime{2026, 12, 11, 15, 0, 0}));
    EXPECT_EQ(last.open, 3278.275);
    EXPECT_EQ(last.high, 3300.271);
    EXPECT_EQ(last.low, 3267.526);
    EXPECT_EQ(last.close, 3300.0);
    EXPECT_EQ(last.volume, 10191979.0);

    for (std::size_t i = 1; i < table.rows.size(); ++i) {
        ASSERT_TRUE(table.rows[i].date.has_value()) << i;
        EXPECT_LT(*table.rows[i - 1].date, *table.rows[i].date) << i;
    }
}

// DATA must fetch exactly once. It must use the URL that minuteBarsUrl builds from the same
// arguments and Charset::Gb2312, then parse the stub's reply. A close of 1.5 in the single row
// shows that the reply reached the table.
TEST(MinuteBars, DataFetchesTheMinuteUrlAsGb2312AndParsesTheReply) {
    StubFetcher fetcher(
        R"([{"day":"2024-01-02 10:30:00","open":"1","high":"2","low":"0.5","close":"1.5","volume":"9"}])");
    BarTable table = DATA(fetcher, "http://host", "sz000001", 15);
    ASSERT_EQ(fetcher.urls().size(), 1u);
    EXPECT_EQ(fetcher.urls()[0], minuteBarsUrl("http://host", "sz000001", 15));
    EXPECT_EQ(fetcher.charsets()[0], Charset::Gb2312);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].close, 1.5);
}

}  // namespace
}  // namespace zorvik
