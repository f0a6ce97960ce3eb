#pragma once

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/surface.h"

namespace zorvik {

/// Prints the readout column of a price panel: eight text rows starting at
/// x = plotWidth, row r with its top at y = plotHeight * (8 - r) / 8 (panel
/// coordinates, twips): main trend, secondary trend, close, MA60, close over
/// main trend and over secondary trend as percentages, run count, period label.
/// `latest` carries the trend values and directions of the newest row.
/// A row whose value cannot be computed (a table without bars, a percentage
/// over a trend of 0 or an empty trend) is not printed at all; the period
/// label always is.
void drawReadoutColumn(Surface& surface, const TrendTable& table, const PanelFrame& frame,
                       const PanelTrendRow& latest);

}  // namespace zorvik
