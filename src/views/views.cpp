#include "views/views.h"

#include "analysis/mstb.h"
#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"
#include "chart/store_panel_result.h"
#include "chart/trend_results.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"

namespace zorvik {
namespace {

// Every step of a panel runs even when the download failed: the readers then
// leave a table without rows, which MSTB and the drawers accept.
void loadMinutePanel(ChartSession& s, ViewTarget& t) {
    s.bars = DATA(t.fetcher, t.sinaUrl, s.security.symbol, s.settings.minuteScale);
    s.trend = MSTB(s.bars, s.settings.barsShown);
}

void loadDayPanel(ChartSession& s, ViewTarget& t) {
    s.bars = DATA_TX(t.fetcher, t.tencentUrl, s.security.symbol, s.settings.dayScale);
    s.trend = MSTB(s.bars, s.settings.barsShown);
}

void drawPrice(ChartSession& s, ViewTarget& t) {
    const int panel = s.settings.panelIndex;
    storePanelResult(s.results, panel,
                     DRAW_KXT(*t.panels[panel], s.trend, s.settings, s.layout, t.shortDate));
}

void minutePanel(ChartSession& s, ViewTarget& t, int panel, int scale, const char* label) {
    s.settings.barsShown = 144;
    s.settings.panelIndex = panel;
    s.settings.minuteScale = scale;
    s.settings.periodLabel = label;
    loadMinutePanel(s, t);
    drawPrice(s, t);
}

void dayPanel(ChartSession& s, ViewTarget& t, int panel, const char* scale, const char* label, int shown) {
    s.settings.dayScale = scale;
    s.settings.periodLabel = label;
    s.settings.barsShown = shown;
    s.settings.panelIndex = panel;
    loadDayPanel(s, t);
    drawPrice(s, t);
}

// The indicator panels of a single-period view reuse panel 0's trend table.
void drawIndicators(ChartSession& s, ViewTarget& t) {
    s.settings.panelIndex = 1;
    storePanelResult(s.results, 1, DRAW_MACD(*t.panels[1], s.trend, s.settings, s.layout));
    s.settings.panelIndex = 2;
    storePanelResult(s.results, 2, DRAW_VOL(*t.panels[2], s.trend, s.settings, s.layout));
}

}  // namespace

void GPSJ(ChartSession& s, ViewTarget& t) {
    s.results.scale = PanelScale{};
    s.results.panelTrend = PanelTrend{};
    s.results.evaluation = EvaluationTable{};
    minutePanel(s, t, 0, 30, "30分钟");
    minutePanel(s, t, 1, 60, "60分钟");
    s.settings.barsShown = 144;
    s.settings.panelIndex = 2;
    s.settings.dayScale = "day";
    s.settings.periodLabel = "日线";
    loadDayPanel(s, t);
    drawPrice(s, t);
    // The current price is the newest close of the day bars just loaded.
    recordCurrentPrice(s.results, s.bars);
}

void ZQSX(ChartSession& s, ViewTarget& t) {
    dayPanel(s, t, 0, "day", "日线", 144);
    dayPanel(s, t, 1, "week", "周线", 144);
    dayPanel(s, t, 2, "month", "月线", 89);
}

void STSJ(ChartSession& s, ViewTarget& t) {
    s.results.scale = PanelScale{};
    minutePanel(s, t, 0, 5, "5分钟");
    minutePanel(s, t, 1, 15, "15分钟");
    minutePanel(s, t, 2, 30, "30分钟");
}

void HQSJ(ChartSession& s, ViewTarget& t) {
    s.results.scale = PanelScale{};
    s.settings.barsShown = 144;
    s.settings.panelIndex = 0;
    loadMinutePanel(s, t);
    drawPrice(s, t);
    drawIndicators(s, t);
}

void ZQTX(ChartSession& s, ViewTarget& t) {
    s.settings.barsShown = 144;
    s.settings.panelIndex = 0;
    loadDayPanel(s, t);
    drawPrice(s, t);
    drawIndicators(s, t);
}

}  // namespace zorvik
