#pragma once

#include <string>
#include <vector>

#include "feed/series_key.h"
#include "views/views.h"

namespace zorvik {

/// The stored series `job` shows for `symbol`.
SeriesKey seriesOf(const PanelJob& job, const std::string& symbol);

/// The series of every job of `plan` for `symbol`, in panel order.
std::vector<SeriesKey> seriesOfPlan(const ViewPlan& plan, const std::string& symbol);

}  // namespace zorvik
