#pragma once

#include <array>
#include <string>

#include "chart/chart_results.h"
#include "chart/surface.h"
#include "market/fetcher.h"
#include "views/chart_session.h"
#include "views/views.h"

namespace zorvik::test {

/// Shows `plan` as the window does, with each panel's bars read from the
/// replies of `fetcher` (service bases "http://sina" and "http://qq"):
/// beginView, then every job drawn in panel order.
inline void showPlan(ChartSession& session, const ViewPlan& plan, Fetcher& fetcher,
                     const std::array<Surface*, 3>& panels, const DateFormatter& shortDate) {
    beginView(session, plan);
    for (const PanelJob& job : plan.jobs) {
        drawPanelJob(session, plan, job,
                     loadPanelJob(job, session.security.symbol, fetcher, "http://sina", "http://qq"), panels,
                     shortDate);
    }
}

}  // namespace zorvik::test
