/*
 * Tests the requests for pages of older day, week or month bars. olderPageRange derives a date
 * range ending at the oldest stored date, and olderPageUrl writes that range into a request.
 * answersNoBars decides from a reply that no older bars exist. pageFromMarketStart and
 * reachesMarketStart cover the last page, which begins at the market start. Minute scales and
 * impossible dates yield an empty optional, so a range must be checked before use.
 */
#include "market/older_page.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvik {
namespace {

TEST(OlderPage, RangeEndsAtTheOldestStoredDateAndSpansTheScalesYears) {
    struct Case {
        const char* scale;
        DateTime oldest;
        const char* start;
        const char* end;
    };
    // The span is one year for day, five for week and twenty for month. It starts the day after
    // the same date that many years back. Worked examples: 2024-06-14 by day starts 2023-06-15,
    // and 2026-11-30 by month goes back to 2006-11-30 and starts 2006-12-01.
    const Case cases[] = {
        {"day", {2024, 6, 14}, "2023-06-15", "2024-06-14"},
        {"day", {2024, 1, 1}, "2023-01-02", "2024-01-01"},
        {"day", {2024, 12, 31}, "2024-01-01", "2024-12-31"},
        // A time of day in the stored date plays no part.
        {"day", {2024, 6, 14, 15, 0, 0}, "2023-06-15", "2024-06-14"},
        // 29 February a year back falls on the 28th, the range starts on 1 March.
        {"day", {2024, 2, 29}, "2023-03-01", "2024-02-29"},
        {"week", {2024, 2, 29}, "2019-03-01", "2024-02-29"},
        {"week", {2026, 12, 11}, "2021-12-12", "2026-12-11"},
        {"month", {2026, 11, 30}, "2006-12-01", "2026-11-30"},
        {"month", {2020, 2, 29}, "2000-03-01", "2020-02-29"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.scale) + " " + serviceDateText(c.oldest);
        auto range = olderPageRange(c.scale, c.oldest);
        ASSERT_TRUE(range) << label;
        EXPECT_EQ(serviceDateText(range->start), c.start) << label;
        EXPECT_EQ(serviceDateText(range->end), c.end) << label;
        // Only the calendar date of the oldest stored date is kept, so the end's hour is 0 even
        // when the stored date has 15:00.
        EXPECT_EQ(range->end.hour, 0) << label;
    }
}

// Scale names must match exactly. "5" is a minute scale and has no page, "" and "Day" are not
// recognised, and 30 February and month 13 fail as calendar dates.
TEST(OlderPage, MinuteScalesAndImpossibleDatesHaveNoPage) {
    EXPECT_FALSE(olderPageRange("5", {2024, 6, 14}));
    EXPECT_FALSE(olderPageRange("", {2024, 6, 14}));
    EXPECT_FALSE(olderPageRange("Day", {2024, 6, 14}));
    EXPECT_FALSE(olderPageRange("day", {2024, 2, 30}));
    EXPECT_FALSE(olderPageRange("day", {2024, 13, 1}));
}

// The bar count 320 and qfq are fixed. The _var name stays kline_dayqfq for every scale, month
// included.
TEST(OlderPage, UrlCarriesBothDatesInTheEmptyPlacesOfTheNewestRequest) {
    EXPECT_EQ(olderPageUrl("https://proxy.finance.qq.com", "sh600519", "day",
                           OlderPageRange{{2023, 6, 15}, {2024, 6, 14}}),
              "https://proxy.finance.qq.com/ifzqgtimg/appstock/app/newfqkline/get"
              "?_var=kline_dayqfq&param=sh600519,day,2023-06-15,2024-06-14,320,qfq");
    EXPECT_EQ(
        olderPageUrl("http://127.0.0.1:9", "sz000001", "month", OlderPageRange{{1999, 1, 2}, {2018, 1, 1}}),
        "http://127.0.0.1:9/ifzqgtimg/appstock/app/newfqkline/get"
        "?_var=kline_dayqfq&param=sz000001,month,1999-01-02,2018-01-01,320,qfq");
}

}  // namespace
}  // namespace zorvik

namespace zorvik {
namespace {

// A reply means no bars only when code is 0 and the symbol's data holds an empty list under the
// scale's key. That key is either the bare scale name or qfq joined to it. A nonzero code, an
// empty list for another scale, a data array, null, an empty reply or an HTML page all mean the
// question is still open.
TEST(OlderPage, OnlyASuccessWithAnEmptyListOfTheScaleAnswersThatThereAreNoBars) {
    struct Case {
        const char* reply;
        const char* scale;
        bool noBars;
    };
    const Case cases[] = {
        {R"(kline_dayqfq={"code":0,"msg":"","data":{"sh600519":{"qfqday":[],"qt":{}}}})", "day", true},
        {R"(kline_dayqfq={"code":0,"msg":"","data":{"sh000001":{"day":[],"qt":{}}}})", "day", true},
        {R"(kline_dayqfq={"code":0,"msg":"","data":{"sh600519":{"qfqweek":[],"qt":{}}}})", "week", true},
        // Decoded and cut, the quotes and blanks may be gone.
        {"kline_dayqfq={code: 0, data:{sh600519:{qfqmonth:[]}}}", "month", true},
        {R"(kline_dayqfq={"code":0,"data":{"sh600519":{"qfqday":[["2024-01-02","1","2","3","0.5","9"]]}}})",
         "day", false},
        // An error reply holds empty lists too.
        {R"({"code":-1,"data":[]})", "day", false},
        {R"(kline_dayqfq={"code":-1,"msg":"bad param","data":{"sh600519":{"qfqday":[]}}})", "day", false},
        {R"(kline_dayqfq={"code":1,"data":{"sh600519":{"qfqday":[]}}})", "day", false},
        {R"(kline_dayqfq={"code":0,"msg":"","data":[]})", "day", false},
        // The empty list of another scale is no answer about this one.
        {R"(kline_dayqfq={"code":0,"data":{"sh600519":{"qfqweek":[]}}})", "day", false},
        {"null", "day", false},
        {"", "day", false},
        {"<html><body>404 Not Found</body></html>", "day", false},
        {R"(kline_dayqfq={"code":-1,"msg":"bad param"})", "day", false},
    };
    for (const Case& c : cases) EXPECT_EQ(answersNoBars(c.reply, c.scale), c.noBars) << c.reply;
}

// The market-start page runs from 1990-01-01 to the oldest stored date with its time dropped.
// reachesMarketStart holds for a start on or before 1990-01-01. A start on 1990-01-02 does not
// reach it, nor does the twenty-year month range from 2010-01-29, which starts on 1990-01-30.
TEST(OlderPage, ThePageFromTheMarketStartEndsAtTheOldestStoredDate) {
    const OlderPageRange range = pageFromMarketStart({2004, 3, 9, 15, 0, 0});
    EXPECT_EQ(serviceDateText(range.start), "1990-01-01");
    EXPECT_EQ(range.end, (DateTime{2004, 3, 9}));
    EXPECT_TRUE(reachesMarketStart(range));
    EXPECT_TRUE(reachesMarketStart(OlderPageRange{{1989, 12, 31}, {2004, 3, 9}}));
    EXPECT_FALSE(reachesMarketStart(OlderPageRange{{1990, 1, 2}, {2004, 3, 9}}));
    EXPECT_FALSE(reachesMarketStart(*olderPageRange("month", {2010, 1, 29})));
}

}  // namespace
}  // namespace zorvik
