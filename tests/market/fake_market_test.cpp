// The local stand-in market is what the end-to-end and window tests run
// against; these tests hold it to the reply shapes the readers rely on.

#include <gtest/gtest.h>

#include <string>

#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "support/fake_market_process.h"

namespace zorvik {
namespace {

void expectPlausibleBars(const BarTable& table, const std::string& label) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Bar& bar = table.rows[i];
        ASSERT_TRUE(bar.date && bar.open && bar.high && bar.low && bar.close && bar.volume) << label << " row " << i;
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
        EXPECT_EQ(fetcher.FetchText(minuteBarsUrl(market.baseUrl(), symbol, 30), Charset::Gb2312), "null") << symbol;
        EXPECT_TRUE(DATA_TX(fetcher, market.baseUrl(), symbol, "day").rows.empty()) << symbol;
    }
}

TEST(FakeMarket, EndDateOptionMovesTheNewestBar) {
    FakeMarketProcess market({"--end-date", "2024-01-06"});  // a Saturday
    CurlFetcher fetcher;
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 60).rows.back().date, (DateTime{2024, 1, 5, 15, 0, 0}));
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sh000001", "day").rows.back().date, (DateTime{2024, 1, 5}));
}

TEST(FakeMarket, FaultRulesHitMatchingRequestsForTheirCount) {
    FakeMarketProcess market({"--fault", "null:scale=5:1"});
    CurlFetcher fetcher;
    EXPECT_TRUE(DATA(fetcher, market.baseUrl(), "sh000001", 5).rows.empty()) << "command-line rule";
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 5).rows.size(), 320u) << "its one request is used up";

    ASSERT_TRUE(market.addFault("empty", "sz000002", 2));
    EXPECT_EQ(fetcher.FetchText(minuteBarsUrl(market.baseUrl(), "sz000002", 30), Charset::Gb2312), "");
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 30).rows.size(), 320u) << "other requests are untouched";
    EXPECT_TRUE(DATA_TX(fetcher, market.baseUrl(), "sz000002", "day").rows.empty());
    EXPECT_EQ(DATA_TX(fetcher, market.baseUrl(), "sz000002", "day").rows.size(), 320u);

    ASSERT_TRUE(market.addFault("reset", ""));
    EXPECT_EQ(fetcher.FetchText(market.baseUrl() + "/anything", Charset::Gb2312), "");
    ASSERT_TRUE(market.clearFaults());
    EXPECT_EQ(DATA(fetcher, market.baseUrl(), "sh000001", 30).rows.size(), 320u);

    EXPECT_FALSE(market.addFault("explode", "x")) << "unknown kinds are refused";
}

}  // namespace
}  // namespace zorvik
