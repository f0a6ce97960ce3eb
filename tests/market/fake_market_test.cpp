// The local stand-in market is what the end-to-end and window tests run
// against; these tests hold it to the reply shapes the readers rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "expect_rows.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "support/fake_market_process.h"

namespace zorvik {
namespace {

void expectPlausibleBars(const BarTable& table, const std::string& label) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Bar& bar = table.rows[i];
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
    int minutes = t.hour * 60 + t.minute;
    if (minutes > 9 * 60 + 30 && minutes <= 11 * 60 + 30) return (minutes - (9 * 60 + 30)) % scale == 0;
    if (minutes > 13 * 60 && minutes <= 15 * 60) return (minutes - 13 * 60) % scale == 0;
    return false;
}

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
    EXPECT_EQ(weeks.rows[318].date, (DateTime{2026, 12, 4}));
    // Months end on their last trading day: 2026-11-30 is a Monday.
    BarTable months = DATA_TX(fetcher, market.baseUrl(), "sh600519", "month");
    EXPECT_EQ(months.rows[318].date, (DateTime{2026, 11, 30}));
}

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

TEST(FakeMarket, YoungAndUnknownSymbols) {
    FakeMarketProcess market({"--young", "sz300999", "--unknown", "sh600001"});
    CurlFetcher fetcher;
    for (const char* symbol : {"sh688999", "sz300999"}) {
        EXPECT_EQ(DATA(fetcher, market.baseUrl(), symbol, 30).rows.size(), 100u) << symbol;
        EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), symbol, "day").rows.size(), 100u) << symbol;
    }
    for (const char* symbol : {"sh999999", "sh600001", "000001", "sh00000a"}) {
        EXPECT_EQ(fetcher.FetchText(minuteBarsUrl(market.baseUrl(), symbol, 30), Charset::Gb2312), "null")
            << symbol;
        EXPECT_TRUE(DATA_TX(fetcher, market.baseUrl(), symbol, "day").rows.empty()) << symbol;
    }
}

TEST(FakeMarket, EndDateOptionMovesTheNewestBar) {
    FakeMarketProcess market({"--end-date", "2024-01-06"});  // a Saturday
    CurlFetcher fetcher;
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 60).rows.back().date,
              (DateTime{2024, 1, 5, 15, 0, 0}));
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sh000001", "day").rows.back().date, (DateTime{2024, 1, 5}));
}

TEST(FakeMarket, FaultRulesHitMatchingRequestsForTheirCount) {
    FakeMarketProcess market({"--fault", "null:scale=5:1"});
    CurlFetcher fetcher;
    EXPECT_TRUE(DATA(fetcher, market.baseUrl(), "sh000001", 5).rows.empty()) << "command-line rule";
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 5).rows.size(), 320u)
        << "its one request is used up";

    ASSERT_TRUE(market.addFault("empty", "sz000002", 2));
    EXPECT_EQ(fetcher.FetchText(minuteBarsUrl(market.baseUrl(), "sz000002", 30), Charset::Gb2312), "");
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 30).rows.size(), 320u)
        << "other requests are untouched";
    EXPECT_TRUE(DATA_TX(fetcher, market.baseUrl(), "sz000002", "day").rows.empty());
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sz000002", "day").rows.size(), 320u);

    ASSERT_TRUE(market.addFault("reset", ""));
    EXPECT_EQ(fetcher.FetchText(market.baseUrl() + "/anything", Charset::Gb2312), "");
    ASSERT_TRUE(market.clearFaults());
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 30).rows.size(), 320u);

    EXPECT_FALSE(market.addFault("explode", "x")) << "unknown kinds are refused";
}

/// One series of the stand-in market: a minute scale of the minute service
/// or a period of the day-bar service, with the name /_bars knows it by.
struct Series {
    const char* symbol;
    const char* period;  ///< "30m", "day", ...
    std::optional<int> minuteScale;

    BarTable fetch(Fetcher& fetcher, const FakeMarketProcess& market) const {
        return minuteScale ? DATA(fetcher, market.baseUrl(), symbol, *minuteScale)
                           : DATA_TX(fetcher, market.baseUrl(), symbol, period);
    }
};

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
        const BarTable before = c.series.fetch(fetcher, market);
        ASSERT_EQ(before.rows.size(), 320u);
        ASSERT_TRUE(market.appendBars(c.series.symbol, c.series.period, c.count));
        const BarTable after = c.series.fetch(fetcher, market);
        ASSERT_EQ(after.rows.size(), 320u);
        expectPlausibleBars(after, label);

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
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sh688999", "day").rows.size(), 103u);
}

TEST(FakeMarket, RebasingMultipliesTheHistoryServedSoFar) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    const Series series{"sh600036", "day", {}};
    const BarTable original = series.fetch(fetcher, market);
    ASSERT_TRUE(market.appendBars(series.symbol, series.period, 1));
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
        EXPECT_FALSE(c.append ? market.appendBars(c.symbol, c.period, *c.append)
                              : market.rebaseBars(c.symbol, c.period, *c.factor));
    }
    const BarTable after = DATA_TX(fetcher, market.baseUrl(), "sh600519", "day");
    expectBarRows(after, before.rows, "after the refused changes");
}

}  // namespace
}  // namespace zorvik
