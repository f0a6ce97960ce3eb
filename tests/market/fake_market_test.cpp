// The local stand-in market is what the end-to-end and window tests run
// against; these tests hold it to the reply shapes the readers rely on.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "expect_rows.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "market/older_page.h"
#include "support/fake_market_process.h"

namespace zorvik {
namespace {

// Checks the shape every served bar must have: all six cells present, high at or above both open
// and close, low at or below both, positive low and volume, and dates strictly rising.
void expectPlausibleBars(const BarTable& table, const std::string& label) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Bar& bar = table.rows[i];
        // An ASSERT in a helper returns from the helper only, so the checks stop at the first
        // incomplete row before any empty cell is dereferenced.
        ASSERT_TRUE(bar.date && bar.open && bar.high && bar.low && bar.close && bar.volume)
            << label << " row " << i;
        EXPECT_GE(*bar.high, std::max(*bar.open, *bar.close)) << label << " row " << i;
        EXPECT_LE(*bar.low, std::min(*bar.open, *bar.close)) << label << " row " << i;
        EXPECT_GT(*bar.low, 0.0) << label << " row " << i;
        EXPECT_GT(*bar.volume, 0.0) << label << " row " << i;
        if (i > 0) {
            EXPECT_LT(*table.rows[i - 1].date, *bar.date) << label << " row " << i;
        }
    }
}

// Bars are stamped with their end time, a whole number of bars after the
// start of the morning (9:30) or afternoon (13:00) session.
bool endsABarInSession(const DateTime& t, int scale) {
    // Worked example at scale 30: 10:00 is 600 minutes, 600 - 570 = 30, and 30 % 30 == 0, so it
    // ends a bar. The strict ">" keeps the session starts at 9:30 and 13:00 out, while 11:30 and
    // 15:00 count.
    int minutes = t.hour * 60 + t.minute;
    if (minutes > 9 * 60 + 30 && minutes <= 11 * 60 + 30) return (minutes - (9 * 60 + 30)) % scale == 0;
    if (minutes > 13 * 60 && minutes <= 15 * 60) return (minutes - 13 * 60) % scale == 0;
    return false;
}

// Covers four symbols across four minute scales; every series holds 320 bars and ends at 15:00 on
// the reference day 2026-12-11.
TEST(FakeMarket, MinuteBarsEndAtTheReferenceCloseInsideTradingSessions) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    for (const char* symbol : {"sh000001", "sz399006", "sh600519", "sz000001"}) {
        for (int scale : {5, 15, 30, 60}) {
            std::string label = std::string(symbol) + " " + std::to_string(scale);
            BarTable table = DATA(fetcher, market.baseUrl(), symbol, scale);
            ASSERT_EQ(table.rows.size(), 320u) << label;
            expectPlausibleBars(table, label);
            EXPECT_EQ(table.rows.back().date, (DateTime{2026, 12, 11, 15, 0, 0})) << label;
            for (const Bar& bar : table.rows) EXPECT_TRUE(endsABarInSession(*bar.date, scale)) << label;
        }
    }
}

// Day, week and month series of an index and a stock all hold 320 bars and end on the reference
// day.
TEST(FakeMarket, DayWeekAndMonthBarsEndOnTheReferenceDay) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    for (const char* symbol : {"sh000001", "sh600519"}) {
        for (const char* period : {"day", "week", "month"}) {
            std::string label = std::string(symbol) + " " + period;
            BarTable table = DATA_TX(fetcher, market.baseUrl(), symbol, period);
            ASSERT_EQ(table.rows.size(), 320u) << label;
            expectPlausibleBars(table, label);
            EXPECT_EQ(table.rows.back().date, (DateTime{2026, 12, 11})) << label;
        }
    }
    // Weeks end on Fridays: 2026-12-04 is the Friday before the reference day.
    BarTable weeks = DATA_TX(fetcher, market.baseUrl(), "sh600519", "week");
    // Row 318 is the second newest bar, so it shows where the previous full week ended.
    EXPECT_EQ(weeks.rows[318].date, (DateTime{2026, 12, 4}));
    // Months end on their last trading day: 2026-11-30 is a Monday.
    BarTable months = DATA_TX(fetcher, market.baseUrl(), "sh600519", "month");
    EXPECT_EQ(months.rows[318].date, (DateTime{2026, 11, 30}));
}

// Two fetches of the same URL must give byte-identical text. The 30-minute and day series of one
// symbol must end on the same close, 3300.0.
TEST(FakeMarket, RepliesAreReproducibleAndPeriodsShareTheNewestClose) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    std::string url = minuteBarsUrl(market.baseUrl(), "sh600036", 15);
    EXPECT_EQ(fetcher.FetchText(url, Charset::Gb2312), fetcher.FetchText(url, Charset::Gb2312));

    BarTable minutes = DATA(fetcher, market.baseUrl(), "sh000001", 30);
    BarTable days = DATA_TX(fetcher, market.baseUrl(), "sh000001", "day");
    ASSERT_FALSE(minutes.rows.empty());
    ASSERT_FALSE(days.rows.empty());
    EXPECT_EQ(minutes.rows.back().close, 3300.0);
    EXPECT_EQ(days.rows.back().close, 3300.0);
}

// sz300999 is made young by the option while sh688999 gives 100 bars without one. sh600001 is made
// unknown by the option; the others are unknown, lack a market prefix or hold a non-digit.
TEST(FakeMarket, YoungAndUnknownSymbols) {
    FakeMarketProcess market({"--young", "sz300999", "--unknown", "sh600001"});
    CurlFetcher fetcher;
    for (const char* symbol : {"sh688999", "sz300999"}) {
        EXPECT_EQ(DATA(fetcher, market.baseUrl(), symbol, 30).rows.size(), 100u) << symbol;
        EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), symbol, "day").rows.size(), 100u) << symbol;
    }
    for (const char* symbol : {"sh999999", "sh600001", "000001", "sh00000a"}) {
        // The minute service answers an unknown symbol with the literal text "null".
        EXPECT_EQ(fetcher.FetchText(minuteBarsUrl(market.baseUrl(), symbol, 30), Charset::Gb2312), "null")
            << symbol;
        EXPECT_TRUE(DATA_TX(fetcher, market.baseUrl(), symbol, "day").rows.empty()) << symbol;
    }
}

// The end date falls on a Saturday, so both services move their newest bar back to Friday
// 2024-01-05.
TEST(FakeMarket, EndDateOptionMovesTheNewestBar) {
    FakeMarketProcess market({"--end-date", "2024-01-06"});  // a Saturday
    CurlFetcher fetcher;
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 60).rows.back().date,
              (DateTime{2024, 1, 5, 15, 0, 0}));
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sh000001", "day").rows.back().date, (DateTime{2024, 1, 5}));
}

// A fault rule reads kind:match:count. The command-line rule "null:scale=5:1" spoils the first
// matching request only, and the second request gets the full 320 bars.
TEST(FakeMarket, FaultRulesHitMatchingRequestsForTheirCount) {
    FakeMarketProcess market({"--fault", "null:scale=5:1"});
    CurlFetcher fetcher;
    EXPECT_TRUE(DATA(fetcher, market.baseUrl(), "sh000001", 5).rows.empty()) << "command-line rule";
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 5).rows.size(), 320u)
        << "its one request is used up";

    // The count of 2 is shared across services: the minute fetch and then the day fetch of
    // sz000002 use it up, so the next day fetch is whole again.
    ASSERT_TRUE(market.addFault("empty", "sz000002", 2));
    EXPECT_EQ(fetcher.FetchText(minuteBarsUrl(market.baseUrl(), "sz000002", 30), Charset::Gb2312), "");
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 30).rows.size(), 320u)
        << "other requests are untouched";
    EXPECT_TRUE(DATA_TX(fetcher, market.baseUrl(), "sz000002", "day").rows.empty());
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sz000002", "day").rows.size(), 320u);

    // Matched with "" and given no count, the reset rule hits a path no service knows. It holds
    // until clearFaults, and the fetch reads as empty text.
    ASSERT_TRUE(market.addFault("reset", ""));
    EXPECT_EQ(fetcher.FetchText(market.baseUrl() + "/anything", Charset::Gb2312), "");
    ASSERT_TRUE(market.clearFaults());
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 30).rows.size(), 320u);

    // The day-bar service's error reply; the newest bars whatever dates were asked for.
    ASSERT_TRUE(market.addFault("error", "sz000002", 1));
    EXPECT_EQ(fetcher.FetchText(dayBarsUrl(market.baseUrl(), "sz000002", "day"), Charset::Gb2312),
              R"({"code":-1,"msg":"param error","data":[]})");
    // nodates makes one request ignore its start and end dates, so the January 2025 range comes
    // back as the newest 320 bars ending 2026-12-11.
    ASSERT_TRUE(market.addFault("nodates", "sz000002", 1));
    const BarTable newest = parseDayBars(fetcher.FetchText(
        dayBarsUrl(market.baseUrl(), "sz000002", "day", "2025-01-01", "2025-01-31"), Charset::Gb2312));
    ASSERT_EQ(newest.rows.size(), 320u);
    EXPECT_EQ(newest.rows.back().date, (DateTime{2026, 12, 11}));

    EXPECT_FALSE(market.addFault("explode", "x")) << "unknown kinds are refused";
}

/// One series of the stand-in market: a minute scale of the minute service
/// or a period of the day-bar service, with the name /_bars knows it by.
struct Series {
    // Symbol passed to the market process and to the fetch.
    const char* symbol;
    // Name of the series as appendBars and rebaseBars take it.
    const char* period;  ///< "30m", "day", ...
    // Set for a minute series; empty for a day, week or month series.
    std::optional<int> minuteScale;

    // Picks DATA with the minute scale when one is set, otherwise DATA_TX with the period name.
    BarTable fetch(Fetcher& fetcher, const FakeMarketProcess& market) const {
        return minuteScale ? DATA(fetcher, market.baseUrl(), symbol, *minuteScale)
                           : DATA_TX(fetcher, market.baseUrl(), symbol, period);
    }
};

// Appending keeps a 320-bar reply: the oldest count bars drop off the front, the rest shift down
// unchanged and the new bars follow the old newest one in time.
TEST(FakeMarket, AppendedBarsFollowTheNewestOneAndKeepTheHistory) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    struct Case {
        Series series;
        int count;
        DateTime firstAppended;
        DateTime newest;
    };
    // The reference day 2026-12-11 is a Friday: the next session is Monday's.
    const Case cases[] = {
        {{"sh000001", "30m", 30}, 5, {2026, 12, 14, 10, 0, 0}, {2026, 12, 14, 13, 30, 0}},
        {{"sz399006", "60m", 60}, 5, {2026, 12, 14, 10, 30, 0}, {2026, 12, 15, 10, 30, 0}},
        {{"sh600519", "day", {}}, 2, {2026, 12, 14}, {2026, 12, 15}},
        {{"sh600519", "week", {}}, 1, {2026, 12, 18}, {2026, 12, 18}},
        // 2027-01-31 is a Sunday, so January's bar stands on Friday the 29th.
        {{"sh000001", "month", {}}, 2, {2026, 12, 31}, {2027, 1, 29}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.series.symbol) + " " + c.series.period;
        SCOPED_TRACE(label);
        // Takes the series before the change so its rows can be compared with the rows after it.
        const BarTable before = c.series.fetch(fetcher, market);
        ASSERT_EQ(before.rows.size(), 320u);
        ASSERT_TRUE(market.appendBars(c.series.symbol, c.series.period, c.count));
        const BarTable after = c.series.fetch(fetcher, market);
        ASSERT_EQ(after.rows.size(), 320u);
        expectPlausibleBars(after, label);

        // For the day case count is 2, so kept is 318: rows 0..317 after the append must equal
        // rows 2..319 from before.
        const std::size_t kept = 320 - static_cast<std::size_t>(c.count);
        expectBarRows(BarTable{{after.rows.begin(), after.rows.begin() + kept}},
                      std::vector<Bar>(before.rows.begin() + c.count, before.rows.end()), label);
        EXPECT_EQ(after.rows[kept].date, c.firstAppended);
        EXPECT_EQ(after.rows.back().date, c.newest);
        // The walk goes on from the newest close, in steps of the period's size.
        EXPECT_LT(std::abs(*after.rows[kept].open / *before.rows.back().close - 1.0), 0.05);
    }

    // A young symbol grows by the appended bars.
    ASSERT_TRUE(market.appendBars("sh688999", "day", 3));
    // A young series is not capped yet, so its 100 bars grow by the 3 appended to 103.
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sh688999", "day").rows.size(), 103u);
}

// rebaseBars multiplies the prices of every bar served so far and leaves dates and volumes
// unchanged; bars appended later are not multiplied.
TEST(FakeMarket, RebasingMultipliesTheHistoryServedSoFar) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    const Series series{"sh600036", "day", {}};
    const BarTable original = series.fetch(fetcher, market);
    ASSERT_TRUE(market.appendBars(series.symbol, series.period, 1));
    // The append before the rebase shifts the window by one, so the rebased reply lines up with
    // the original shifted by one row.
    ASSERT_TRUE(market.rebaseBars(series.symbol, series.period, 0.8));
    const BarTable rebased = series.fetch(fetcher, market);
    ASSERT_EQ(rebased.rows.size(), 320u);
    expectPlausibleBars(rebased, "re-based");

    // Rows 0..318 of the re-based reply are rows 1..319 of the original,
    // and row 319 is the appended bar: every price is 0.8 times as high,
    // rounded to 3 decimals, on the same dates with the same volumes.
    for (std::size_t i = 0; i + 1 < rebased.rows.size(); ++i) {
        const Bar& was = original.rows[i + 1];
        const Bar& now = rebased.rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(now.date, was.date);
        EXPECT_EQ(now.volume, was.volume);
        for (auto cell : {&Bar::open, &Bar::high, &Bar::low, &Bar::close})
            EXPECT_NEAR(*(now.*cell), *(was.*cell) * 0.8, 0.0005 + 1e-9);
    }

    // Bars appended after the re-basing walk on from the re-based close and
    // are not multiplied.
    ASSERT_TRUE(market.appendBars(series.symbol, series.period, 1));
    const BarTable extended = series.fetch(fetcher, market);
    // After one more append, rows 0..318 must equal rebased rows 1..319 exactly, which shows the
    // rebase was applied once and not again.
    expectBarRows(BarTable{{extended.rows.begin(), extended.rows.end() - 1}},
                  std::vector<Bar>(rebased.rows.begin() + 1, rebased.rows.end()), "after the re-basing");
    EXPECT_LT(std::abs(*extended.rows.back().open / *rebased.rows.back().close - 1.0), 0.05);

    // The same changes in the same order give the same replies on every run.
    FakeMarketProcess again;
    ASSERT_TRUE(again.appendBars(series.symbol, series.period, 1));
    ASSERT_TRUE(again.rebaseBars(series.symbol, series.period, 0.8));
    ASSERT_TRUE(again.appendBars(series.symbol, series.period, 1));
    EXPECT_EQ(fetcher.FetchText(dayBarsUrl(again.baseUrl(), series.symbol, series.period), Charset::Gb2312),
              fetcher.FetchText(dayBarsUrl(market.baseUrl(), series.symbol, series.period), Charset::Gb2312));
}

// Each refused change must return false and must leave the day series byte-for-byte as it was,
// which the comparison after the loop checks.
TEST(FakeMarket, BarChangesForUnknownSeriesOrWithBadNumbersAreRefused) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    const BarTable before = DATA_TX(fetcher, market.baseUrl(), "sh600519", "day");
    struct Case {
        const char* name;
        const char* symbol;
        const char* period;
        std::optional<int> append;     ///< an append of this many bars, or
        std::optional<double> factor;  ///< a re-basing by this factor
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Counts must be from 1 up to some limit below 10001, and factors must be finite and positive;
    // an unknown symbol or period is refused either way.
    const Case cases[] = {
        {"unknown symbol", "sh999999", "day", 1, {}},
        {"not a symbol", "600519", "day", 1, {}},
        {"unknown period", "sh600519", "7m", 1, {}},
        {"no bars", "sh600519", "day", 0, {}},
        {"negative count", "sh600519", "day", -2, {}},
        {"too many bars", "sh600519", "day", 10001, {}},
        {"unknown symbol re-based", "sh999999", "day", {}, 0.5},
        {"factor 0", "sh600519", "day", {}, 0.0},
        {"negative factor", "sh600519", "day", {}, -0.5},
        {"factor not a number", "sh600519", "day", {}, nan},
        {"infinite factor", "sh600519", "day", {}, infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case sets exactly one optional, and that decides whether it tries an append or a
        // rebase.
        EXPECT_FALSE(c.append ? market.appendBars(c.symbol, c.period, *c.append)
                              : market.rebaseBars(c.symbol, c.period, *c.factor));
    }
    const BarTable after = DATA_TX(fetcher, market.baseUrl(), "sh600519", "day");
    expectBarRows(after, before.rows, "after the refused changes");
}

}  // namespace
}  // namespace zorvik

namespace zorvik {
namespace {

// The stand-in's bars dated from start to end at the day-bar service.
BarTable rangeBars(Fetcher& fetcher, const FakeMarketProcess& market, const std::string& symbol,
                   const std::string& period, const std::string& start, const std::string& end) {
    // Asks the day-bar service for the bars between the two dates and parses the reply; either
    // date may be "".
    return parseDayBars(
        fetcher.FetchText(dayBarsUrl(market.baseUrl(), symbol, period, start, end), Charset::Gb2312));
}

// chrono's month and day take unsigned values, so the DateTime fields are cast before the date is
// built.
std::chrono::sys_days chronoDay(const DateTime& date) {
    using namespace std::chrono;
    return sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                    day{static_cast<unsigned>(date.day)}};
}

// The stand-in trades on every weekday: the number of bars of each period
// from first to last, counted day by day.
struct PeriodCounts {
    // Count of weekdays in the range.
    int days = 0;
    // Count of distinct Monday-started weeks that hold a weekday.
    int weeks = 0;
    // Count of distinct calendar months that hold a weekday.
    int months = 0;
};

// Walks the range a day at a time, skipping Saturdays and Sundays. Each weekday adds a day, and it
// adds a week or a month when its Monday or its year-month differs from the last one seen.
PeriodCounts countTradingPeriods(const DateTime& first, const DateTime& last) {
    using namespace std::chrono;
    PeriodCounts counts;
    std::optional<sys_days> lastWeekStart;
    std::optional<year_month> lastMonth;
    for (sys_days d = chronoDay(first); d <= chronoDay(last); d += days{1}) {
        const weekday wd{d};
        if (wd == Saturday || wd == Sunday) continue;
        ++counts.days;
        // Subtracting two weekdays gives 0 to 6 days, so a Wednesday steps back 2 days to its
        // Monday.
        const sys_days weekStart = d - (wd - Monday);
        // lastWeekStart starts empty, and an empty optional compares unequal to any value, so the
        // first weekday always opens a week.
        if (weekStart != lastWeekStart) ++counts.weeks;
        lastWeekStart = weekStart;
        const year_month_day ymd{d};
        const year_month month = ymd.year() / ymd.month();
        if (month != lastMonth) ++counts.months;
        lastMonth = month;
    }
    return counts;
}

// With --long, sz000002 has bars back to 2003. The start and end dates select the bars between
// them, and each week or month bar is dated on its last weekday inside the range.
TEST(FakeMarket, StartAndEndDatesBoundTheNewestBarsOfTheReply) {
    FakeMarketProcess market({"--long", "sz000002"});
    CurlFetcher fetcher;
    struct Case {
        const char* name;
        const char* symbol;
        const char* period;
        const char* start;
        const char* end;
        std::size_t bars;
        DateTime oldest;  // of the reply, when it holds bars
        DateTime newest;
    };
    const PeriodCounts year = countTradingPeriods({2023, 6, 15}, {2024, 6, 14});
    const PeriodCounts fiveYears = countTradingPeriods({2019, 6, 15}, {2024, 6, 14});
    const PeriodCounts twentyYears = countTradingPeriods({2004, 7, 1}, {2024, 6, 30});
    // 2019-06-15 is a Saturday, so the first week bar closes on Friday the 21st. July 2004's bar
    // is dated Friday the 30th because the 31st is a Saturday.
    const Case cases[] = {
        {"a year of days",
         "sz000002",
         "day",
         "2023-06-15",
         "2024-06-14",
         static_cast<std::size_t>(year.days),
         {2023, 6, 15},
         {2024, 6, 14}},
        {"five years of weeks",
         "sz000002",
         "week",
         "2019-06-15",
         "2024-06-14",
         static_cast<std::size_t>(fiveYears.weeks),
         {2019, 6, 21},
         {2024, 6, 14}},
        // 2024-06-30 is a Sunday: June's bar stands on Friday the 28th.
        {"twenty years of months",
         "sz000002",
         "month",
         "2004-07-01",
         "2024-06-30",
         static_cast<std::size_t>(twentyYears.months),
         {2004, 7, 30},
         {2024, 6, 28}},
        {"only an end: the newest 320 up to it",
         "sz000002",
         "day",
         "",
         "2024-06-14",
         320,
         {2023, 3, 27},
         {2024, 6, 14}},
        {"only a start: up to the newest bar",
         "sz000002",
         "day",
         "2026-12-07",
         "",
         5,
         {2026, 12, 7},
         {2026, 12, 11}},
        {"a weekend alone", "sz000002", "day", "2024-06-15", "2024-06-16", 0, {}, {}},
        {"before the long series' first bar", "sz000002", "day", "1990-01-01", "2003-12-12", 0, {}, {}},
        {"across the long series' first bar",
         "sz000002",
         "day",
         "2003-01-01",
         "2003-12-19",
         5,
         {2003, 12, 15},
         {2003, 12, 19}},
        // Any other series starts 640 bars back from the end date: on Monday
        // 2024-07-01 (the 640th weekday back from 2026-12-11).
        {"across another series' first bar",
         "sh600519",
         "day",
         "2024-01-01",
         "2024-07-05",
         5,
         {2024, 7, 1},
         {2024, 7, 5}},
        {"start after end", "sz000002", "day", "2024-06-14", "2024-06-13", 0, {}, {}},
        {"not a date", "sz000002", "day", "2024-02-30", "2024-06-14", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarTable table = rangeBars(fetcher, market, c.symbol, c.period, c.start, c.end);
        ASSERT_EQ(table.rows.size(), c.bars);
        // An empty reply has no oldest or newest bar to check.
        if (c.bars == 0) continue;
        expectPlausibleBars(table, c.name);
        EXPECT_EQ(table.rows.front().date, c.oldest);
        EXPECT_EQ(table.rows.back().date, c.newest);
    }
    // The counts above come from the calendar, not from the stand-in: each
    // page of the older-page range holds fewer bars than a reply carries.
    EXPECT_LT(year.days, 320);
    EXPECT_LT(fiveYears.weeks, 320);
    EXPECT_LT(twentyYears.months, 320);
}

// Pages fetched through olderPageRange and olderPageUrl, when joined, must give the whole long
// series. Each page ends on the bar the previous one started with.
TEST(FakeMarket, PagesOfALongSeriesAgreeWithItsNewestBarsAndMeetAtTheirEnds) {
    FakeMarketProcess market({"--long", "sz000002"});
    CurlFetcher fetcher;
    // Without dates a long symbol answers as any other: its newest bars.
    const BarTable newest = DATA_TX(fetcher, market.baseUrl(), "sz000002", "day");
    ASSERT_EQ(newest.rows.size(), 320u);
    // An end date on the newest day with no start must give the same 320 bars as the undated
    // request.
    const BarTable upToNewest = rangeBars(fetcher, market, "sz000002", "day", "", "2026-12-11");
    expectBarRows(upToNewest, newest.rows, "dated up to the newest bar");

    // Paging back from the oldest bar, a page at a time, until a page holds
    // nothing older, gives every day bar since the first, each once.
    std::vector<Bar> all = newest.rows;
    // The cap of 40 pages keeps a series that never runs out from looping forever; the size check
    // after the loop then fails.
    for (int page = 0; page < 40; ++page) {
        // The range is worked out from the oldest bar collected so far.
        auto range = olderPageRange("day", *all.front().date);
        ASSERT_TRUE(range);
        const BarTable older = parseDayBars(
            fetcher.FetchText(olderPageUrl(market.baseUrl(), "sz000002", "day", *range), Charset::Gb2312));
        ASSERT_FALSE(older.rows.empty()) << "page " << page;
        // A page's newest bar must be the current oldest bar. That overlap is why all but the last
        // row is prepended, so no bar is counted twice.
        expectBarRows(BarTable{{older.rows.end() - 1, older.rows.end()}}, std::vector<Bar>{all.front()},
                      "the joint bar");
        // A page holding only the joint bar means nothing older exists.
        if (older.rows.size() == 1) break;
        all.insert(all.begin(), older.rows.begin(), older.rows.end() - 1);
    }
    const BarTable joinedPages{all};
    expectPlausibleBars(joinedPages, "every page");
    // The joined pages hold 6000 day bars, starting at the long series' first bar on 2003-12-15.
    EXPECT_EQ(all.size(), 6000u);
    EXPECT_EQ(all.front().date, (DateTime{2003, 12, 15}));
}

// A week or month bar must be built from the day bars it covers: first open, last close, highest
// high, lowest low, summed volume, dated on the last day.
TEST(FakeMarket, WeekAndMonthBarsOfALongSeriesAreMadeOfItsDayBars) {
    FakeMarketProcess market({"--long", "sz000002"});
    CurlFetcher fetcher;
    struct Case {
        const char* period;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"week", "2024-06-10", "2024-06-14"},
        {"week", "2025-12-29", "2026-01-02"},  // a week across the new year
        {"month", "2024-05-01", "2024-05-31"},
        {"month", "2010-02-01", "2010-02-28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.start);
        const BarTable days = rangeBars(fetcher, market, "sz000002", "day", c.start, c.end);
        const BarTable merged = rangeBars(fetcher, market, "sz000002", c.period, c.start, c.end);
        ASSERT_FALSE(days.rows.empty());
        ASSERT_EQ(merged.rows.size(), 1u);
        const Bar& bar = merged.rows.front();
        // low starts at 1e300 so the first day's low always replaces it; high can start at 0
        // because every price is positive.
        double high = 0.0, low = 1e300, volume = 0.0;
        for (const Bar& day : days.rows) {
            high = std::max(high, *day.high);
            low = std::min(low, *day.low);
            volume += *day.volume;
        }
        EXPECT_EQ(bar.date, days.rows.back().date);
        EXPECT_EQ(bar.open, days.rows.front().open);
        EXPECT_EQ(bar.close, days.rows.back().close);
        EXPECT_EQ(bar.high, high);
        EXPECT_EQ(bar.low, low);
        EXPECT_EQ(bar.volume, volume);
    }
}

}  // namespace
}  // namespace zorvik
