#pragma once

#include "chart/chart_results.h"
#include "chart/panel_draw_result.h"

namespace zorvik {

/// Stores what DRAW_MACD or DRAW_VOL found for panel `panel` (0..2; any other
/// index stores nothing): its PanelScale row, the empty readout text of a
/// panel without bars, then the readout-box reset.
void storePanelResult(ChartResults& results, int panel, const PanelDrawResult& found);

/// Stores what DRAW_KXT found for price panel `panel` (0..2; any other index
/// stores nothing), in the order of a redraw: its PanelScale row (and the
/// empty readout text of a panel without bars), the trend values and
/// directions of its PanelTrend row, the readout-box reset, the period label
/// of its PanelTrend row, and EvaluationTable rows 3p..3p+2. PanelTrend and
/// EvaluationTable are written only once they exist.
void storePanelResult(ChartResults& results, int panel, const PriceDrawResult& found);

}  // namespace zorvik
