/*
 * Checks the text made from alerts and alert events: the one-line summary, the body with price,
 * time and period, the condition of an alert, the time text, and parsing period key lists back and
 * forth. Two helpers build one fixed price event and one trend event whose bar time depends on the
 * period. Table cases then compare each formatter's output with the exact expected string.
 */
#include "alerts/alert_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

// A price event observed at a time given to the second, which the body prints in full after the
// current price.
AlertEvent priceEvent(AlertKind kind, double level, double price) {
    AlertEvent event;
    event.symbol = "sh600000";
    event.name = "浦发银行";
    event.kind = kind;
    event.level = level;
    event.price = price;
    event.observedAt = DateTime{2026, 12, 14, 10, 31, 5};
    return event;
}

// A day bar is stamped at midnight and an intraday bar at its half hour, so the body shows only
// the date for the day period and the date with hours and minutes otherwise; 11.2 is the close,
// printed as 11.20.
AlertEvent trendEvent(TrendSubject subject, AlertPeriod period, int direction) {
    AlertEvent event;
    event.symbol = "sz000001";
    event.name = "平安银行";
    event.kind = AlertKind::Trend;
    event.subject = subject;
    event.period = period;
    event.direction = direction;
    event.price = 11.2;
    event.observedAt =
        period == AlertPeriod::Day ? DateTime{2026, 12, 14, 0, 0, 0} : DateTime{2026, 12, 14, 10, 30, 0};
    return event;
}

TEST(AlertText, TheSummaryNamesTheSecurityAndWhatHappened) {
    struct Case {
        AlertEvent event;
        const char* summary;
    };
    // With the name cleared, the summary starts at the bare code, with no leading space.
    AlertEvent unnamed = priceEvent(AlertKind::Below, 9.8, 9.79);
    unnamed.name.clear();
    const std::vector<Case> cases = {
        {priceEvent(AlertKind::Above, 10.5, 10.52), "浦发银行 600000 上穿 10.50"},
        {priceEvent(AlertKind::Below, 9.8, 9.79), "浦发银行 600000 下穿 9.80"},
        {priceEvent(AlertKind::Above, 3000, 3001), "浦发银行 600000 上穿 3000.00"},
        {unnamed, "600000 下穿 9.80"},
        {trendEvent(TrendSubject::Main, AlertPeriod::Minutes30, 1), "平安银行 000001 30分钟 主趋势转向↑"},
        {trendEvent(TrendSubject::Secondary, AlertPeriod::Day, -1), "平安银行 000001 日线 次趋势转向↓"},
        {trendEvent(TrendSubject::Votes, AlertPeriod::Minutes30, 1), "平安银行 000001 多空投票转向多方"},
        {trendEvent(TrendSubject::Votes, AlertPeriod::Minutes30, -1), "平安银行 000001 多空投票转向空方"},
    };
    // Each summary drops the symbol's two-letter prefix ("sh600000" reads "600000") and prints the
    // level with two decimals, so 3000 reads 3000.00; a votes turn names a side instead of an
    // arrow and shows no period.
    for (const Case& c : cases) EXPECT_EQ(alertSummary(c.event), c.summary);
}

TEST(AlertText, TheBodyTellsPriceTimeAndPeriod) {
    EXPECT_EQ(alertBody(priceEvent(AlertKind::Above, 10.5, 10.52)), "现价 10.52  时间 2026-12-14 10:31:05");
    EXPECT_EQ(alertBody(trendEvent(TrendSubject::Main, AlertPeriod::Minutes60, 1)),
              "60分钟 K线 2026-12-14 10:30 收盘价 11.20");
    EXPECT_EQ(alertBody(trendEvent(TrendSubject::Main, AlertPeriod::Day, -1)),
              "日线 K线 2026-12-14 收盘价 11.20");
    // A close of 0 is left out of the body, which then ends at the close label with no number.
    AlertEvent noClose = trendEvent(TrendSubject::Main, AlertPeriod::Day, -1);
    noClose.price = 0;
    EXPECT_EQ(alertBody(noClose), "日线 K线 2026-12-14 收盘");
    AlertEvent closed = priceEvent(AlertKind::Above, 10.5, 10.62);
    // A previous observation time adds a second line giving both times, as for a cross seen across
    // two runs of the program.
    closed.previousObservedAt = DateTime{2026, 12, 11, 14, 59, 58};
    EXPECT_EQ(alertBody(closed),
              "现价 10.62  时间 2026-12-14 10:31:05\n"
              "程序关闭期间穿越：上次 2026-12-11 14:59:58，本次 2026-12-14 10:31:05");
}

TEST(AlertText, TheConditionOfEachKind) {
    Alert above;
    above.kind = AlertKind::Above;
    above.level = 10.5;
    EXPECT_EQ(alertCondition(above), "上穿 10.50");
    Alert trend;
    trend.kind = AlertKind::Trend;
    // With one period and one subject cleared, the condition lists only what stays set,
    // comma-joined in a fixed order.
    trend.periods.set(AlertPeriod::Minutes60, false);
    trend.subjects.set(TrendSubject::Secondary, false);
    EXPECT_EQ(alertCondition(trend), "趋势转向 30分钟,日线 主趋势,多空投票");
    // 2026-12-14 02:31:05 UTC is 10:31:05 in Beijing.
    EXPECT_EQ(alertTimeText(UnixSeconds{1'797'215'465}), "2026-12-14 10:31:05");
}

TEST(AlertPeriods, ListsOfKeysReadBackOrAreRefused) {
    // Printing uses a fixed key order whatever order was parsed, so "day,30m" reads back as
    // "30m,day".
    EXPECT_EQ(alertPeriodKeys(*parseAlertPeriods("30m,60m,day")), "30m,60m,day");
    EXPECT_EQ(alertPeriodKeys(*parseAlertPeriods("day,30m")), "30m,day");
    // Each of these gives an empty optional: an empty list, an unknown key, a trailing or doubled
    // comma, a repeated key, and a key in the wrong case.
    for (const char* bad : {"", "5m", "30m,", "day,day", "30m,,day", "DAY"})
        EXPECT_FALSE(parseAlertPeriods(bad)) << bad;
}

}  // namespace
}  // namespace zorvik
