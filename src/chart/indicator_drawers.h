#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/surface.h"
#include "market/panel_settings.h"

namespace zorvik {

/// DRAW_MACD: histogram of secondary minus main trend with six labelled levels.
void DRAW_MACD(Surface& surface, const TrendTable& table, const PanelSettings& settings,
               const ChartLayout& layout, ChartResults& results);

/// DRAW_VOL: volume bars from 0 to the largest volume, four levels in units of 10 000.
void DRAW_VOL(Surface& surface, const TrendTable& table, const PanelSettings& settings,
              const ChartLayout& layout, ChartResults& results);

}  // namespace zorvik
