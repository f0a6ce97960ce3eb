/*
 * Maps plan jobs to stored series: minute jobs by minute scale, others by day scale, falling back
 * to daily bars when no period is found.
 */
#include "app/panel_series.h"

namespace zorvik {

SeriesKey seriesOf(const PanelJob& job, const std::string& symbol) {
    const auto period = job.minuteBars ? minutePeriod(job.minuteScale) : dayPeriod(job.dayScale);
    return SeriesKey{symbol, period.value_or(BarPeriod::Day)};
}

std::vector<SeriesKey> seriesOfPlan(const ViewPlan& plan, const std::string& symbol) {
    std::vector<SeriesKey> series;
    for (const PanelJob& job : plan.jobs) series.push_back(seriesOf(job, symbol));
    return series;
}

}  // namespace zorvik
