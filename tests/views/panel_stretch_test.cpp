#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/series_trend.h"
#include "chart/recording_surface.h"
#include "views/views.h"

namespace zorvik {
namespace panel_stretch {

// `count` daily bars from 3 January 2000 on, each a wave of its own so the
// trend fits bend; `base` tells the series apart.
BarTable wavyBars(int count, double base) {
    using namespace std::chrono;
    BarTable bars;
    for (int i = 0; i < count; ++i) {
        const year_month_day date{sys_days{2000y / January / 3} + days{i}};
        const double close = base + 10 * std::sin(i / 17.0) + 4 * std::cos(i / 5.0) + i / 50.0;
        bars.rows.push_back(
            Bar{DateTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                         static_cast<int>(static_cast<unsigned>(date.day()))},
                close - 0.5, close + 1.0, close - 1.0, close, 1000.0 + i});
    }
    return bars;
}

// The newest `count` bars of `bars`.
BarTable newest(const BarTable& bars, int count) {
    BarTable cut;
    cut.rows.assign(bars.rows.end() - count, bars.rows.end());
    return cut;
}

struct Drawn {
    std::array<RecordingSurface, 3> surfaces{RecordingSurface(6855, 1455), RecordingSurface(6855, 1455),
                                             RecordingSurface(6855, 1455)};
    ChartSession session;
    std::array<Surface*, 3> panels() { return {&surfaces[0], &surfaces[1], &surfaces[2]}; }
};

std::string year(const DateTime& d) {
    return std::to_string(d.year);
}

std::vector<ViewPlan> everyPlan() {
    PanelSettings settings;
    settings.periodLabel = "日K";
    return {planGPSJ(), planZQSX(), planSTSJ(), planHQSJ(settings), planZQTX(settings)};
}

// Drawn from the whole series at the newest bar with the job's BarsShown, every
// view draws what it draws from the newest 320 bars of the same series: the
// same drawing calls and the same results for the crosshair and the
// evaluation.
TEST(PanelStretch, TheDefaultStretchOfAWholeSeriesDrawsAsItsNewestBarsDo) {
    for (const ViewPlan& plan : everyPlan()) {
        Drawn fromBars;
        Drawn fromStretch;
        beginView(fromBars.session, plan);
        beginView(fromStretch.session, plan);
        for (std::size_t j = 0; j < plan.jobs.size(); ++j) {
            const PanelJob& job = plan.jobs[j];
            const BarTable whole = wavyBars(900, 50.0 + 40.0 * static_cast<double>(j));
            drawPanelJob(fromBars.session, plan, job, newest(whole, 320), fromBars.panels(), year);
            const SeriesTrend trend(whole);
            drawPanelStretch(fromStretch.session, plan, job, trend, 899, job.barsShown, fromStretch.panels(),
                             year);
        }
        const std::string name = plan.jobs.front().periodLabel;
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(fromStretch.surfaces[p].calls(), fromBars.surfaces[p].calls())
                << name << " panel " << p;
            ASSERT_EQ(fromStretch.session.shown[p].has_value(), fromBars.session.shown[p].has_value())
                << name;
            if (!fromBars.session.shown[p]) continue;
            EXPECT_EQ(fromStretch.session.shown[p]->closeBefore, fromBars.session.shown[p]->closeBefore)
                << name;
            EXPECT_EQ(fromStretch.session.shown[p]->rows, fromBars.session.shown[p]->rows) << name;
            EXPECT_EQ(fromStretch.session.shown[p]->barStep, fromBars.session.shown[p]->barStep) << name;
        }
        EXPECT_TRUE(fromStretch.session.results == fromBars.session.results) << name;
    }
}

// Scrolled back, a panel draws the older stretch, but the evaluation and the
// current price stay those of the newest bar.
TEST(PanelStretch, AScrolledStretchLeavesTheEvaluationOnTheNewestBar) {
    const ViewPlan plan = planGPSJ();
    Drawn atNewest;
    Drawn scrolled;
    beginView(atNewest.session, plan);
    beginView(scrolled.session, plan);
    std::vector<SeriesTrend> trends;
    for (std::size_t j = 0; j < plan.jobs.size(); ++j)
        trends.emplace_back(wavyBars(900, 50.0 + 40.0 * static_cast<double>(j)));
    for (std::size_t j = 0; j < plan.jobs.size(); ++j) {
        const PanelJob& job = plan.jobs[j];
        drawPanelStretch(atNewest.session, plan, job, trends[j], 899, job.barsShown, atNewest.panels(), year);
        drawPanelStretch(scrolled.session, plan, job, trends[j], 700, 60, scrolled.panels(), year);
    }
    EXPECT_TRUE(scrolled.session.results.evaluation == atNewest.session.results.evaluation);
    // 50 + 40 * 2 + 10 sin(899 / 17) + 4 cos(899 / 5) + 899 / 50: the newest day close.
    const double newestClose = 130.0 + 10 * std::sin(899 / 17.0) + 4 * std::cos(899 / 5.0) + 899 / 50.0;
    EXPECT_EQ(scrolled.session.results.evaluation->at(9).value, newestClose);
    // What is drawn, and the bars a snapshot is named after, are those of the stretch:
    // 61 bars ending at row 700 (2001-12-03) and the one before them.
    const ShownBars& day = *scrolled.session.shown[2];
    EXPECT_EQ(day.table.rows.size(), 61u);
    EXPECT_EQ(day.table.rows.back().date, (DateTime{2001, 12, 3}));
    EXPECT_EQ(day.table.rows.front().date, (DateTime{2001, 10, 4}));
    ASSERT_EQ(scrolled.session.bars.rows.size(), 62u);
    EXPECT_EQ(scrolled.session.bars.rows.back().date, (DateTime{2001, 12, 3}));
    EXPECT_EQ(scrolled.session.bars.rows.front().date, (DateTime{2001, 10, 3}));
    // The readout column's trend values are those of the newest shown bar.
    EXPECT_EQ((*scrolled.session.results.panelTrend)[2].mainTrend, day.table.rows.back().mainTrend);
    EXPECT_NE((*scrolled.session.results.panelTrend)[2].mainTrend,
              (*atNewest.session.results.panelTrend)[2].mainTrend);
}

// Bars before the 145th of a series have no main trend. Their positive lows
// must not mark a run above it: neither on a young security in the default
// view nor zoomed out to the oldest bars of a long one, where the bars past
// the first fit still mark their runs.
TEST(PanelStretch, NoRunMarkerOnABarWithoutAMainTrend) {
    struct Case {
        const char* name;
        int stored;
        int newestRow;
        int barsShown;
        bool markersAfterTheFirstFit;
    };
    const Case cases[] = {
        {"a young security of 40 bars", 40, 39, 144, false},
        {"zoomed out to the oldest 401 bars", 900, 400, 400, true},
    };
    const ViewPlan plan = planGPSJ();
    const PanelJob& dayJob = plan.jobs.back();
    for (const Case& c : cases) {
        Drawn drawn;
        beginView(drawn.session, plan);
        const SeriesTrend trend(wavyBars(c.stored, 50.0));
        drawPanelStretch(drawn.session, plan, dayJob, trend, c.newestRow, c.barsShown, drawn.panels(), year);
        const double step = drawn.session.shown[2]->barStep;
        // A marker stands a quarter step right of the line between its row and the next.
        int afterFirstFit = 0;
        for (const DrawCall& circle : drawn.surfaces[2].callsOf(DrawKind::Circle)) {
            const int row = static_cast<int>(std::lround(circle.points[0].x / step - 1.25));
            EXPECT_GE(row, 144) << c.name;
            ++afterFirstFit;
        }
        EXPECT_EQ(afterFirstFit > 0, c.markersAfterTheFirstFit) << c.name;
    }
}

}  // namespace panel_stretch
}  // namespace zorvik
