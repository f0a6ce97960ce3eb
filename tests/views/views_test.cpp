/*
 * Tests the view plans by showing them through showPlan, with a fetcher that answers from canned
 * replies and three recording surfaces. Each test then checks what the session and surfaces keep:
 * the URLs asked for, the period labels printed, the evaluation table, the crosshair scales and
 * the shown bars. Every reply encodes its period in its closes (base + row / 100; bases 5, 15, 30
 * and 60 for minutes, 100, 200 and 300 for day, week and month), so a value tells where it came
 * from. Several tests show plans one after another on the same session, so later shows start from
 * what earlier ones left.
 */
#include "views/views.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chart/recording_surface.h"
#include "market/fetcher.h"
#include "plan_drawing.h"

namespace zorvik {
namespace {

// Replies shaped like the two services', with closes that identify the reply:
// close = base + row / 100, so a test can tell which period a value came from.
std::string minuteReply(int count, double base) {
    std::string text = "[";
    // Each record's timestamp comes from i: day 1 + i / 48 mod 28, hour 9 + i mod 6, minute i mod
    // 60. For example i = 50 gives 2026-12-02 11:50:00.
    for (int i = 0; i < count; ++i) {
        char record[256];
        // With base 5 the newest of 320 rows closes at 5 + 319 / 100 = 8.19; open is c − 0.01,
        // high c + 0.05 and low c − 0.05.
        double c = base + i / 100.0;
        // Only the first record goes without a leading comma, which keeps the array well formed.
        std::snprintf(record, sizeof record,
                      "%s{\"day\":\"2026-12-%02d %02d:%02d:00\",\"open\":\"%.3f\",\"high\":\"%.3f\","
                      "\"low\":\"%.3f\",\"close\":\"%.3f\",\"volume\":\"%d\"}",
                      i ? "," : "", 1 + i / 48 % 28, 9 + i % 6, i % 60, c - 0.01, c + 0.05, c - 0.05, c,
                      1000 + i);
        text += record;
    }
    return text + "]";
}

std::string dayReply(int count, double base) {
    // The day JSON sits inside an assignment to kline_dayqfq and is keyed by sh000001, the symbol
    // the expected URLs carry.
    std::string text = "kline_dayqfq={\"code\":0,\"data\":{\"sh000001\":{\"day\":[";
    for (int i = 0; i < count; ++i) {
        char bar[256];
        double c = base + i / 100.0;
        // Each bar lists date, open (c − 0.01), close c, high, low and volume. With base 100 and
        // 320 bars the newest close is 103.19 and the newest volume 5319, figures the tests check
        // later.
        std::snprintf(bar, sizeof bar, "%s[\"2025-%02d-%02d\",\"%.3f\",\"%.3f\",\"%.3f\",\"%.3f\",\"%d\",{}]",
                      i ? "," : "", 1 + i / 28 % 12, 1 + i % 28, c - 0.01, c, c + 0.05, c - 0.05, 5000 + i);
        text += bar;
    }
    return text + "]}}}";
}

// Answers by the period in the URL and records every URL asked for.
class CannedFetcher final : public Fetcher {
public:
    std::map<std::string, std::string> replies;  // URL fragment -> reply
    std::vector<std::string> urls;
    std::string FetchText(const std::string& url, Charset) override {
        urls.push_back(url);
        // Fragments are tried in the map's key order and the first substring found wins. A URL
        // that matches none gets empty text, which is how a failed download is imitated.
        for (const auto& [fragment, reply] : replies)
            if (url.find(fragment) != std::string::npos) return reply;
        return {};
    }
};

struct ViewFixture : ::testing::Test {
    CannedFetcher fetcher;
    std::array<RecordingSurface, 3> surfaces{RecordingSurface(6855, 1455), RecordingSurface(6855, 1455),
                                             RecordingSurface(6855, 1455)};
    ChartSession session;

    // Each minute scale, the day and the week get 320 bars and the month only 120, so month views
    // show fewer bars than the others.
    void SetUp() override {
        fetcher.replies = {{"scale=5&", minuteReply(320, 5)},   {"scale=15&", minuteReply(320, 15)},
                           {"scale=30&", minuteReply(320, 30)}, {"scale=60&", minuteReply(320, 60)},
                           {",day,", dayReply(320, 100)},       {",week,", dayReply(320, 200)},
                           {",month,", dayReply(120, 300)}};
    }
    // Shows a plan as the window does, from the canned replies.
    void show(const ViewPlan& plan) {
        // The date formatter prints only the year.
        test::showPlan(session, plan, fetcher, {&surfaces[0], &surfaces[1], &surfaces[2]},
                       [](const DateTime& d) { return std::to_string(d.year); });
    }
    // The period label each panel printed last in its readout column.
    std::string labelOf(int panel) const { return surfaces[panel].texts().back(); }
};

TEST_F(ViewFixture, EachMultiPeriodViewLoadsItsPeriodsInPanelOrder) {
    struct Case {
        ViewPlan (*plan)();
        std::vector<std::string> urls;
        std::array<const char*, 3> labels;
    };
    const std::string sina =
        "http://sina/quotes_service/api/json_v2.php/CN_MarketData.getKLineData?symbol=sh000001";
    const std::string qq = "http://qq/ifzqgtimg/appstock/app/newfqkline/get?_var=kline_dayqfq&param=sh000001";
    const Case cases[] = {
        {planGPSJ,
         {sina + "&scale=30&ma=no&datalen=320", sina + "&scale=60&ma=no&datalen=320", qq + ",day,,,320,qfq"},
         {"30分钟", "60分钟", "日线"}},
        {planZQSX,
         {qq + ",day,,,320,qfq", qq + ",week,,,320,qfq", qq + ",month,,,320,qfq"},
         {"日线", "周线", "月线"}},
        {planSTSJ,
         {sina + "&scale=5&ma=no&datalen=320", sina + "&scale=15&ma=no&datalen=320",
          sina + "&scale=30&ma=no&datalen=320"},
         {"5分钟", "15分钟", "30分钟"}},
    };
    for (const Case& c : cases) {
        // The session is reused across cases, but the recorded URLs are cleared so each case
        // compares only its own show.
        fetcher.urls.clear();
        show(c.plan());
        EXPECT_EQ(fetcher.urls, c.urls);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(labelOf(p), c.labels[p]);
        // Every multi-period view leaves panel 2 as the selected panel.
        EXPECT_EQ(session.settings.panelIndex, 2);
    }
}

TEST_F(ViewFixture, GpsjWritesTheNewestDayCloseAsCurrentPrice) {
    show(planGPSJ());
    const EvaluationTable& table = *session.results.evaluation;
    // Row 9 is the current price, the newest day close: 100 + 319 / 100 = 103.19.
    EXPECT_DOUBLE_EQ(*table[9].value, 100 + 319 / 100.0);
    EXPECT_EQ(*table[9].direction, 0);
    EXPECT_EQ(*table[9].label, "现价");
    EXPECT_EQ(*table[0].label, "30分钟 主趋势");
    EXPECT_EQ(*table[5].label, "60分钟 MA60");
    EXPECT_EQ(*table[7].label, "日线 次趋势");
    // session.bars holds panel 2's day bars: all 320 of the day reply.
    EXPECT_EQ(session.bars.rows.size(), 320u);  // the day bars of panel 2
}

TEST_F(ViewFixture, ZqsxKeepsTheCurrentPriceAndShowsNinetyMonthBars) {
    // GPSJ runs first, so ZQSX is shown over an evaluation table that already holds a current
    // price.
    show(planGPSJ());
    const EvaluationRow price = (*session.results.evaluation)[9];
    // The surfaces are forgotten between the two shows, so the Rect count below is taken after the
    // ZQSX drawing only.
    for (auto& s : surfaces) s.forget();
    show(planZQSX());
    EXPECT_EQ((*session.results.evaluation)[9].value, price.value);
    EXPECT_EQ(*(*session.results.evaluation)[6].label, "月线 主趋势");
    // From the 120 month bars, a barsShown of 89 goes with 90 trend rows and 90 candle bodies.
    EXPECT_EQ(session.settings.barsShown, 89);
    EXPECT_EQ(session.trend.rows.size(), 90u);
    // Month candles: one body per shown bar, drawn in panel 2.
    const auto bodies = surfaces[2].callsOf(DrawKind::Rect);
    EXPECT_EQ(bodies.size(), 90u);
}

TEST_F(ViewFixture, AFailedDownloadStillDrawsEveryPanel) {
    // With its fragment gone, the 60-minute URL of panel 1 gets empty text.
    fetcher.replies.erase("scale=60&");  // panel 1 gets empty text
    show(planGPSJ());
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(surfaces[p].callsOf(DrawKind::Clear).empty()) << p;
        // The third scale entry must still be set, and every coordinate must be finite, even for a
        // panel with no bars.
        EXPECT_TRUE(session.results.scale[p][2].has_value()) << p;
        EXPECT_TRUE(surfaces[p].allFinite()) << p;
    }
    EXPECT_EQ(*(*session.results.evaluation)[3].label, "60分钟 主趋势");

    fetcher.replies.clear();  // network down: every panel still drawn, no current price
    for (auto& s : surfaces) s.forget();
    show(planGPSJ());
    for (int p = 0; p < 3; ++p) EXPECT_FALSE(surfaces[p].callsOf(DrawKind::Clear).empty()) << p;
    // With no day reply there is no newest close, so the current price stays empty while each
    // panel is still cleared.
    EXPECT_FALSE((*session.results.evaluation)[9].value.has_value());
}

TEST_F(ViewFixture, SinglePeriodViewDrawsPriceHistogramAndVolumeOfOneDownload) {
    session.settings.minuteScale = 60;
    session.settings.periodLabel = "60分钟";
    // The settings put the 60-minute scale into the single-period plan, which then downloads
    // exactly one URL.
    show(planHQSJ(session.settings));
    ASSERT_EQ(fetcher.urls.size(), 1u);
    EXPECT_NE(fetcher.urls[0].find("&scale=60&"), std::string::npos);
    EXPECT_EQ(session.trend.rows.size(), 145u);
    // Candle bodies, histogram bars and volume bars share their left edges.
    auto leftEdges = [](const std::vector<DrawCall>& rects) {
        std::vector<double> xs;
        // The smaller x of the two corners is taken, so the left edge is found whichever corner a
        // rect lists first.
        for (const DrawCall& r : rects) xs.push_back(std::min(r.points[0].x, r.points[1].x));
        return xs;
    };
    const auto candles = leftEdges(surfaces[0].callsOf(DrawKind::Rect));
    ASSERT_EQ(candles.size(), 145u);
    EXPECT_EQ(leftEdges(surfaces[1].callsOf(DrawKind::Rect)), candles);
    EXPECT_EQ(leftEdges(surfaces[2].callsOf(DrawKind::Rect)), candles);
}

TEST_F(ViewFixture, SinglePeriodViewRewritesOnlyPanelZerosResults) {
    // GPSJ fills all ten rows first; the single-period ZQTX show must then replace only rows 0 to
    // 2.
    show(planGPSJ());
    const EvaluationTable before = *session.results.evaluation;
    session.settings.dayScale = "day";
    session.settings.periodLabel = "日K";
    show(planZQTX(session.settings));
    const EvaluationTable& after = *session.results.evaluation;
    EXPECT_EQ(*after[0].label, "日K 主趋势");
    EXPECT_EQ(*after[2].label, "日K MA60");
    for (int r = 3; r < 10; ++r) {
        EXPECT_EQ(after[r].value, before[r].value) << r;
        EXPECT_EQ(after[r].label, before[r].label) << r;
    }
    // The crosshair of panels 1 and 2 now reads the histogram's and volume's scales.
    const PanelScale& scale = session.results.scale;
    EXPECT_GE(*scale[1][0], -99.0);  // histogram: top at least -99, bottom at most 99
    EXPECT_LE(*scale[1][1], 99.0);
    // The histogram's third scale value is 1455 − 300 − 80 = 1075 on the 1455-high surface.
    EXPECT_DOUBLE_EQ(*scale[1][2], 1455 - 300 - 80);
    EXPECT_FALSE(scale[2][1].has_value());       // volume bottom is stored empty
    // The volume top is 5000 + 319, the volume of the newest day bar.
    EXPECT_DOUBLE_EQ(*scale[2][0], 5000 + 319);  // the largest volume shown
    EXPECT_EQ(labelOf(0), "日K");
}

TEST_F(ViewFixture, MultiPeriodViewsRecreateOnlyTheirTables) {
    // Panel 1's scale is preset before any table exists; the test then checks that ZQSX creates
    // neither table.
    session.results.scale[1] = {1.0, 2.0, 3.0};
    show(planZQSX());  // leaves tables as they were; they do not exist yet
    EXPECT_FALSE(session.results.evaluation.has_value());
    EXPECT_FALSE(session.results.panelTrend.has_value());
    show(planGPSJ());
    ASSERT_TRUE(session.results.panelTrend.has_value());
    // Only a GPSJ show creates the tables, and panel 2's trend row carries the day label.
    EXPECT_EQ(*(*session.results.panelTrend)[2].periodLabel, "日线");
}

// What each panel records of the bars it shows: which service they came
// from (minute volumes are in shares, day volumes in lots) and the step
// between bars: the plot width over the 144 bars shown and a bar's room on
// either side, 146 steps.
TEST_F(ViewFixture, EachPanelRecordsTheServiceAndTheStepOfItsBars) {
    struct Case {
        const char* name;
        ViewPlan (*plan)(const PanelSettings&);
        std::array<BarSource, 3> sources;
        std::array<PanelContent, 3> contents;
    };
    const Case cases[] = {
        {"one minute period",
         planHQSJ,
         {BarSource::MinuteService, BarSource::MinuteService, BarSource::MinuteService},
         {PanelContent::Price, PanelContent::Macd, PanelContent::Volume}},
        {"one day period",
         planZQTX,
         {BarSource::DayService, BarSource::DayService, BarSource::DayService},
         {PanelContent::Price, PanelContent::Macd, PanelContent::Volume}},
        {"three minute periods",
         [](const PanelSettings&) { return planSTSJ(); },
         {BarSource::MinuteService, BarSource::MinuteService, BarSource::MinuteService},
         {PanelContent::Price, PanelContent::Price, PanelContent::Price}},
        {"three periods",
         [](const PanelSettings&) { return planGPSJ(); },
         {BarSource::MinuteService, BarSource::MinuteService, BarSource::DayService},
         {PanelContent::Price, PanelContent::Price, PanelContent::Price}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is reset for each case, so no table or shown bars carry over from the case
        // before.
        session = ChartSession{};
        session.settings.minuteScale = 60;
        // The settings feed the single-period plans; the lambdas for the multi-period plans ignore
        // them.
        session.settings.dayScale = "day";
        show(c.plan(session.settings));
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            ASSERT_TRUE(session.shown[p]);
            const ShownBars& shown = *session.shown[p];
            EXPECT_EQ(shown.source, c.sources[p]);
            EXPECT_EQ(shown.content, c.contents[p]);
            ASSERT_GT(shown.frame.plotWidth, 0);
            // The step is the plot width over 146: the 144 bars shown and one bar's room on either
            // side.
            EXPECT_DOUBLE_EQ(shown.barStep * 146, shown.frame.plotWidth);
        }
    }
}

}  // namespace
}  // namespace zorvik
