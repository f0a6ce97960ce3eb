#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/shown_bars.h"
#include "market/bar_table.h"
#include "market/current_security.h"
#include "market/panel_settings.h"

namespace zorvik {

/// All working state of the chart window, owned by the main window.
struct ChartSession {
    CurrentSecurity security;
    PanelSettings settings;
    BarTable bars;  ///< the bars of the panel drawn last (a stretch drawn: the shown ones and the one before)
    TrendTable trend;
    ChartLayout layout;
    ChartResults results;  ///< what the panel drawers found, as the views stored it
    ShownPanels shown;     ///< the bars each panel shows, for the crosshair
};

}  // namespace zorvik
