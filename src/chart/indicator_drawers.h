#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/panel_draw_result.h"
#include "chart/surface.h"
#include "market/panel_settings.h"

namespace zorvik {

/// DRAW_MACD: histogram of secondary minus main trend with six labelled levels,
/// settings.barsShown bar slots wide. Returns the panel's PanelScale row (in
/// trend differences) and readout-box reset, for storePanelResult.
PanelDrawResult DRAW_MACD(Surface& surface, const TrendTable& table, const PanelSettings& settings,
                          const ChartLayout& layout);

/// DRAW_VOL: volume bars from 0 to the largest volume, four levels in units of
/// 10 000, settings.barsShown bar slots wide. Returns the panel's PanelScale
/// row (in the table's volume unit, bottom empty) and readout-box reset, for
/// storePanelResult.
PanelDrawResult DRAW_VOL(Surface& surface, const TrendTable& table, const PanelSettings& settings,
                         const ChartLayout& layout);

}  // namespace zorvik
