#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_results.h"

namespace zorvik {

/// True when a row of `table` carries a bar: a date, a price or a volume.
/// An unknown symbol or a failed download leaves every row empty.
bool holdsBars(const TrendTable& table);

/// What a panel without bars leaves for the crosshair: a PanelScale row with
/// no top or bottom value and a plot height of 0, so the crosshair reads no
/// value there, and an empty readout text, so no value of an earlier draw
/// shows over the panel. Nothing for a panel index outside 0..2.
void recordPanelWithoutBars(ChartResults& results, int panelIndex);

}  // namespace zorvik
