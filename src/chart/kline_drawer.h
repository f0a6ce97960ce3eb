#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/panel_draw_result.h"
#include "chart/surface.h"
#include "market/panel_settings.h"

namespace zorvik {

/// DRAW_KXT: redraws a price panel from the trend table (candles, trend lines,
/// grid, dates, run markers) with settings.barsShown bar slots and prints its
/// readout column under settings.periodLabel. Returns what the panel leaves
/// behind: its PanelScale row in prices, its PanelTrend row and its
/// readout-box reset, for storePanelResult to store under the panel's index.
PriceDrawResult DRAW_KXT(Surface& surface, const TrendTable& table, const PanelSettings& settings,
                         const ChartLayout& layout, const DateFormatter& shortDate);

}  // namespace zorvik
