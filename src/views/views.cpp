/*
 * Builds the view plans of the chart window and runs their panel jobs against a ChartSession. A
 * view starts with beginView; then each job in turn either is loaded with loadPanelJob and drawn
 * with drawPanelJob, or draws a stretch of a stored series with drawPanelStretch. Both paths copy
 * the job into the session's settings, take a trend table, run the price drawer and, for
 * withIndicators jobs, the MACD and volume drawers, storing each result and recording the bars
 * each panel shows. Only a plan with recordsPrice writes the current price, from its last job.
 */
#include "views/views.h"

#include <algorithm>

#include "analysis/mstb.h"
#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"
#include "chart/panel_canvas.h"
#include "chart/store_panel_result.h"
#include "chart/trend_results.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"

namespace zorvik {
namespace {

// Fields go in PanelJob's order: panel, minuteBars, minuteScale, dayScale, periodLabel, barsShown,
// withIndicators; a minute job shows 144 bars and no indicators.
PanelJob minuteJob(int panel, int scale, const char* label) {
    return PanelJob{panel, true, scale, {}, label, 144, false};
}

// Day jobs leave minuteScale at 0; shown is 89 only for ZQSX's month panel.
PanelJob dayJob(int panel, const char* scale, const char* label, int shown) {
    return PanelJob{panel, false, 0, scale, label, shown, false};
}

// The indicator panels of a single-period view reuse panel 0's trend table.
// Records the bars panel `panel` now shows, laid out as its drawer found them.
void recordShown(ChartSession& s, const PanelJob& job, int panel, PanelContent content,
                 const PanelDrawResult& found, std::optional<double> closeBefore) {
    // The readout box's reset left edge is the plot's right edge.
    const double plotWidth = found.box.left;
    // Only the plot's width and height are set; the height is 0 when the drawer left scale[2]
    // empty.
    PanelFrame readFrame;
    readFrame.plotWidth = plotWidth;
    readFrame.plotHeight = found.scale[2].value_or(0);
    s.shown[static_cast<std::size_t>(panel)] =
        ShownBars{s.trend,
                  content,
                  job.minuteBars ? BarSource::MinuteService : BarSource::DayService,
                  jobBarLength(job.minuteBars, job.minuteScale, job.dayScale),
                  barStep(plotWidth, s.settings.barsShown),
                  readFrame,
                  barRows(s.trend),
                  closeBefore};
}

void drawIndicators(ChartSession& s, const PanelJob& job, const std::array<Surface*, 3>& panels,
                    std::optional<double> closeBefore) {
    // panelIndex is set before each drawer and stays 2 afterwards; both drawers take the job
    // panel's trend, so panels 1 and 2 follow its bars.
    s.settings.panelIndex = 1;
    const PanelDrawResult macd = DRAW_MACD(*panels[1], s.trend, s.settings, s.layout);
    storePanelResult(s.results, 1, macd);
    recordShown(s, job, 1, PanelContent::Macd, macd, closeBefore);
    s.settings.panelIndex = 2;
    const PanelDrawResult volume = DRAW_VOL(*panels[2], s.trend, s.settings, s.layout);
    storePanelResult(s.results, 2, volume);
    recordShown(s, job, 2, PanelContent::Volume, volume, closeBefore);
}

}  // namespace

// Only GPSJ clears the trend and evaluation and records the price, from its day panel, the last
// job.
ViewPlan planGPSJ() {
    return ViewPlan{{minuteJob(0, 30, "30分钟"), minuteJob(1, 60, "60分钟"), dayJob(2, "day", "日线", 144)},
                    true,
                    true,
                    true};
}

ViewPlan planZQSX() {
    return ViewPlan{
        {dayJob(0, "day", "日线", 144), dayJob(1, "week", "周线", 144), dayJob(2, "month", "月线", 89)},
        false,
        false,
        false};
}

ViewPlan planSTSJ() {
    return ViewPlan{{minuteJob(0, 5, "5分钟"), minuteJob(1, 15, "15分钟"), minuteJob(2, 30, "30分钟")},
                    true,
                    false,
                    false};
}

ViewPlan planHQSJ(const PanelSettings& settings) {
    // The empty label is replaced by the settings' one; withIndicators makes this one job also
    // fill panels 1 and 2.
    PanelJob job = minuteJob(0, settings.minuteScale, "");
    job.periodLabel = settings.periodLabel;
    job.withIndicators = true;
    return ViewPlan{{job}, true, false, false};
}

ViewPlan planZQTX(const PanelSettings& settings) {
    PanelJob job = dayJob(0, "", "", 144);
    job.dayScale = settings.dayScale;
    job.periodLabel = settings.periodLabel;
    job.withIndicators = true;
    return ViewPlan{{job}, false, false, false};
}

void beginView(ChartSession& s, const ViewPlan& plan) {
    if (plan.clearsScale) s.results.scale = PanelScale{};
    if (plan.clearsTrendAndEvaluation) {
        s.results.panelTrend = PanelTrend{};
        s.results.evaluation = EvaluationTable{};
    }
}

BarTable loadPanelJob(const PanelJob& job, const std::string& symbol, Fetcher& fetcher,
                      const std::string& sinaUrl, const std::string& tencentUrl) {
    // Minute jobs go through DATA with sinaUrl and minuteScale, day jobs through DATA_TX with
    // tencentUrl and dayScale.
    return job.minuteBars ? DATA(fetcher, sinaUrl, symbol, job.minuteScale)
                          : DATA_TX(fetcher, tencentUrl, symbol, job.dayScale);
}

namespace {

// Only the scale of the job's bar kind is written; the other keeps its value from an earlier job.
void takeJobSettings(ChartSession& s, const PanelJob& job, int barsShown) {
    s.settings.barsShown = barsShown;
    s.settings.panelIndex = job.panel;
    if (job.minuteBars) {
        s.settings.minuteScale = job.minuteScale;
    } else {
        s.settings.dayScale = job.dayScale;
    }
    s.settings.periodLabel = job.periodLabel;
}

// Draws the job's panels from s.trend, made for s.settings.barsShown.
void drawTrend(ChartSession& s, const PanelJob& job, const std::array<Surface*, 3>& panels,
               const DateFormatter& shortDate, std::optional<double> closeBefore) {
    const PriceDrawResult price = DRAW_KXT(*panels[job.panel], s.trend, s.settings, s.layout, shortDate);
    storePanelResult(s.results, job.panel, price);
    recordShown(s, job, job.panel, PanelContent::Price, price, closeBefore);
    if (job.withIndicators) drawIndicators(s, job, panels, closeBefore);
}

// Compares addresses, so job must be an element of plan.jobs itself; an equal copy is never last.
bool lastJob(const ViewPlan& plan, const PanelJob& job) {
    return &job == &plan.jobs.back();
}

}  // namespace

// Every step of a panel runs even without bars (a failed download): MSTB and
// the drawers accept a table without rows.
void drawPanelJob(ChartSession& s, const ViewPlan& plan, const PanelJob& job, BarTable bars,
                  const std::array<Surface*, 3>& panels, const DateFormatter& shortDate) {
    takeJobSettings(s, job, job.barsShown);
    s.bars = std::move(bars);
    s.trend = MSTB(s.bars, s.settings.barsShown);
    drawTrend(s, job, panels, shortDate, closeBeforeShown(s.bars, s.settings.barsShown));
    // The current price is the newest close of the day bars just drawn.
    if (plan.recordsPrice && lastJob(plan, job)) recordCurrentPrice(s.results, s.bars);
}

void drawPanelStretch(ChartSession& s, const ViewPlan& plan, const PanelJob& job, const SeriesTrend& series,
                      int newestRow, int barsShown, const std::array<Surface*, 3>& panels,
                      const DateFormatter& shortDate) {
    takeJobSettings(s, job, barsShown);
    const auto& all = series.bars().rows;
    // A newestRow past the end is clamped to the last row; an empty series gives -1, then from 0
    // and an empty copy.
    const int newest = std::min(newestRow, static_cast<int>(all.size()) - 1);
    // The shown bars and the one before them, whose close the first shown bar is read against.
    const int from = std::max(newest - barsShown - 1, 0);
    // max(newest + 1, from) keeps the end from falling before the start when newest is -1.
    s.bars.rows.assign(all.begin() + from, all.begin() + std::max(newest + 1, from));
    s.trend = series.shown(newest, barsShown);
    drawTrend(s, job, panels, shortDate, closeBeforeSpan(series.bars(), newest, barsShown));
    const int last = static_cast<int>(all.size()) - 1;
    // Only when an older stretch is shown, an evaluation table exists and the panel indexes rows
    // 3p..3p+2; series.shown(last, 1) is the newest bar's trend.
    if (newest != last && s.results.evaluation && job.panel >= 0 && job.panel < 3) {
        // The evaluation reads the newest bar whatever the panel shows.
        const auto rowsOfNewest = evaluationRowsOf(panelTrendOf(series.shown(last, 1), job.periodLabel));
        for (std::size_t k = 0; k < rowsOfNewest.size(); ++k)
            (*s.results.evaluation)[3 * static_cast<std::size_t>(job.panel) + k] = rowsOfNewest[k];
    }
    // series.bars() rather than s.bars, so the price is the series' newest close even when an
    // older stretch is shown.
    if (plan.recordsPrice && lastJob(plan, job)) recordCurrentPrice(s.results, series.bars());
}

}  // namespace zorvik
