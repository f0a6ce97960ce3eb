#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/surface.h"
#include "market/panel_settings.h"

namespace zorvik {

/// DRAW_KXT: redraws price panel settings.panelIndex from the trend table
/// (candles, trend lines, grid, dates, run markers), writes its PanelScale
/// row, prints the readout column, records PanelTrend and EvaluationTable rows
/// (when they exist) and resets the panel's readout box.
void DRAW_KXT(Surface& surface, const TrendTable& table, const PanelSettings& settings,
              const ChartLayout& layout, const DateFormatter& shortDate, ChartResults& results);

}  // namespace zorvik
