#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/series_trend.h"
#include "chart/chart_results.h"
#include "chart/surface.h"
#include "views/chart_session.h"

namespace zorvik {

class Fetcher;

/// One chart panel of a view: which bars it shows and how it is drawn.
struct PanelJob {
    int panel = 0;                ///< 0 top .. 2 bottom
    bool minuteBars = true;       ///< the minute-bar reader, else the day-bar reader
    int minuteScale = 30;         ///< minutes per bar, for minute bars
    std::string dayScale;         ///< "day", "week" or "month", for day bars
    std::string periodLabel;      ///< "30分钟", "日线", "日K", ...
    int barsShown = 144;          ///< the panel shows barsShown + 1 bars
    bool withIndicators = false;  ///< also MACD in panel 1 and volume in panel 2 from this panel's trend
};

/// A view as the steps it takes: which results it clears first, then its
/// panel jobs in panel order, each loaded and drawn before the next.
struct ViewPlan {
    std::vector<PanelJob> jobs;
    bool clearsScale = false;
    bool clearsTrendAndEvaluation = false;  ///< creates PanelTrend and EvaluationTable anew
    bool recordsPrice = false;              ///< the last job's bars give the current price (row 9)
};

/// The plans of the multi-period views: 30/60 minutes and day; day/week/month; 5/15/30 minutes.
ViewPlan planGPSJ();
ViewPlan planZQSX();
ViewPlan planSTSJ();
/// The plans of the single-period views over the period and label in `settings`.
ViewPlan planHQSJ(const PanelSettings& settings);
ViewPlan planZQTX(const PanelSettings& settings);

/// The first step of a view: clears the results the plan names.
void beginView(ChartSession& session, const ViewPlan& plan);

/// Downloads the bars of one panel job and reads them; a failed download
/// gives a table without rows.
BarTable loadPanelJob(const PanelJob& job, const std::string& symbol, Fetcher& fetcher,
                      const std::string& sinaUrl, const std::string& tencentUrl);

/// Draws one panel job from `bars`: the session's settings, bars and trend
/// become the job's, then its drawers run and their results are stored.
void drawPanelJob(ChartSession& session, const ViewPlan& plan, const PanelJob& job, BarTable bars,
                  const std::array<Surface*, 3>& panels, const DateFormatter& shortDate);

/// Draws one panel job from the barsShown + 1 bars ending at `newestRow` of
/// a whole stored series (row 0 its oldest bar), as the panel's span has them: the
/// trend values kept in `series`, the first shown bar read against the
/// stored bar before it. The session's bars become the shown bars and the
/// one before them. The evaluation rows and the current price stay those of
/// the series' newest bar whatever stretch is shown. With the newest bar and
/// the job's barsShown it draws what drawPanelJob draws from the same bars.
void drawPanelStretch(ChartSession& session, const ViewPlan& plan, const PanelJob& job,
                      const SeriesTrend& series, int newestRow, int barsShown,
                      const std::array<Surface*, 3>& panels, const DateFormatter& shortDate);

}  // namespace zorvik
