#pragma once

#include <array>
#include <string>

#include "chart/chart_results.h"
#include "chart/surface.h"
#include "views/chart_session.h"

namespace zorvik {

class Fetcher;

/// What a view needs besides the session: the network, the service bases,
/// the three chart panels (index 0 at the top) and the short date format.
struct ViewTarget {
    Fetcher& fetcher;
    std::string sinaUrl;
    std::string tencentUrl;
    std::array<Surface*, 3> panels;
    DateFormatter shortDate;
};

/// Multi-period views: 30/60 minutes and day; day/week/month; 5/15/30 minutes.
void GPSJ(ChartSession& session, ViewTarget& target);
void ZQSX(ChartSession& session, ViewTarget& target);
void STSJ(ChartSession& session, ViewTarget& target);

/// Single-period views over the period the caller set in session.settings:
/// price panel, trend-difference histogram and volume from one download.
void HQSJ(ChartSession& session, ViewTarget& target);
void ZQTX(ChartSession& session, ViewTarget& target);

}  // namespace zorvik
