// A panel drawn from any span of a long series draws exactly what the
// drawers draw from MSTB over the bars up to the span's newest bar, so the
// default span draws today's pictures; its rows holding a bar and the
// previous close of its first bar read as those of that shorter series.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/bar_series.h"
#include "analysis/mstb.h"
#include "analysis/series_trend.h"
#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"
#include "chart/panel_span.h"
#include "chart/recording_surface.h"
#include "chart/shown_bars.h"

namespace zorvik {
namespace {

std::string spanDateText(const DateTime& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month);
}

TEST(SpanDrawing, EverySpanDrawsAsMstbOverItsStretch) {
    const BarTable bars = test::barsFromCloses(test::randomWalk(1000, 5));
    const SeriesTrend trend(bars);
    std::vector<DateTime> dates;
    for (const Bar& bar : bars.rows) dates.push_back(*bar.date);

    struct Case {
        const char* name;
        int defaultBarsShown;
        int scroll;  // bars, negative: back
        int zoomIns;
        int zoomOuts;
    };
    const Case cases[] = {
        {"the default span", 144, 0, 0, 0},        {"the default span of 89", 89, 0, 0, 0},
        {"scrolled back", 144, -300, 0, 0},        {"zoomed in to the fewest", 144, -50, 9, 0},
        {"zoomed out to the most", 144, 0, 0, 20}, {"at the first bars", 144, -5000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelSpan span(c.defaultBarsShown);
        span.scrollBy(dates, c.scroll);
        for (int i = 0; i < c.zoomIns; ++i) span.zoomIn(dates, span.rows(dates).newest);
        for (int i = 0; i < c.zoomOuts; ++i) span.zoomOut(dates, span.rows(dates).newest, 1600);
        const SpanRows rows = span.rows(dates);
        PanelSettings settings;
        settings.barsShown = span.barsShown();
        settings.periodLabel = "日线";
        const TrendTable shown = trend.shown(rows.newest, settings.barsShown);
        const BarTable upToNewest{{bars.rows.begin(), bars.rows.begin() + rows.newest + 1}};
        const TrendTable reference = MSTB(upToNewest, settings.barsShown);

        EXPECT_EQ(barRows(shown), barRows(reference));
        const std::optional<double> closeBefore = closeBeforeSpan(bars, rows.newest, settings.barsShown);
        EXPECT_EQ(closeBefore, closeBeforeShown(upToNewest, settings.barsShown));
        // The bar before the first shown one, by the span's own rows.
        if (rows.first > 0) {
            EXPECT_EQ(closeBefore, bars.rows[static_cast<std::size_t>(rows.first - 1)].close);
        } else {
            EXPECT_EQ(closeBefore, std::nullopt);
        }

        RecordingSurface fromSpan(24000, 6000), fromMstb(24000, 6000);
        EXPECT_EQ(DRAW_KXT(fromSpan, shown, settings, ChartLayout{}, spanDateText),
                  DRAW_KXT(fromMstb, reference, settings, ChartLayout{}, spanDateText));
        EXPECT_EQ(DRAW_MACD(fromSpan, shown, settings, ChartLayout{}),
                  DRAW_MACD(fromMstb, reference, settings, ChartLayout{}));
        EXPECT_EQ(DRAW_VOL(fromSpan, shown, settings, ChartLayout{}),
                  DRAW_VOL(fromMstb, reference, settings, ChartLayout{}));
        ASSERT_FALSE(fromSpan.calls().empty());
        EXPECT_TRUE(fromSpan.calls() == fromMstb.calls());
    }
}

// The previous close of a span's first bar over closes 1 .. 10 (row r holds
// r + 1), with an empty close at row 3.
TEST(SpanDrawing, CloseBeforeTheFirstShownBar) {
    const BarTable bars = test::barsFromCloses({1.0, 2.0, 3.0, std::nullopt, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0});
    struct Case {
        int newestRow;
        int barsShown;
        std::optional<double> closeBefore;
    };
    const Case cases[] = {
        {9, 3, 6.0},           {9, 8, 1.0},
        {9, 9, std::nullopt},  {6, 2, std::nullopt},
        {6, 1, 5.0},           {2, 0, 2.0},
        {0, 0, std::nullopt},  {10, 0, std::nullopt},
        {9, -1, std::nullopt}, {9, 2147483647, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(closeBeforeSpan(bars, c.newestRow, c.barsShown), c.closeBefore)
            << c.newestRow << " " << c.barsShown;
    }
}

}  // namespace
}  // namespace zorvik
