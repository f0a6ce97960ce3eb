#pragma once

#include <optional>

#include "chart/chart_results.h"
#include "chart/shown_bars.h"

namespace zorvik {

/// Shows, for a vertical hair at x (panel coordinates, twips) in panel
/// `panel`, the info box of the bar under the hair in every panel. Without
/// `timeLinked` each panel reads the bar under the same x. With it, the other
/// panels' hairs move to the bar covering the moment of the bar read in
/// `panel`, and a panel whose bars do not cover it shows no hair. Boxes of
/// panels with no bar under their hair are hidden.
void showBarsAt(ChartResults& results, const ShownPanels& shown, int panel, double x, bool timeLinked);

/// The rectangle of the bar on `row` of `bars` (panel coordinates, twips, y
/// upwards) on a panel whose drawer left `scale`: the row's slot across; up,
/// from the bar's low to its high on a price panel, from zero to its value on
/// an indicator panel; the plot's whole height where the scale cannot place
/// those values.
PlotRect barRect(const PanelScaleRow& scale, const ShownBars& bars, int row);

/// Hides the info boxes of all panels.
void hideBarInfo(ChartResults& results);

/// Hides what reads a value or a bar: the horizontal hairs, the value boxes
/// and the info boxes. The vertical hairs stay.
void hideReadouts(ChartResults& results);

/// The row of panel `panel` under x, if the panel shows a bar there: a slot
/// of a short series' empty leading rows gives nothing.
std::optional<int> rowUnderX(const ShownPanels& shown, int panel, double x);

/// Where the keyboard puts the crosshair on `row` of panel `panel`: x at the
/// middle of the row's slot, y at its close (its bar's value in an indicator
/// panel) on the panel's scale; y is empty when the scale cannot place it.
/// Nothing for a row that holds no bar.
struct KeyedHair {
    double x = 0;
    std::optional<double> y;
};
std::optional<KeyedHair> hairAtRow(const ChartResults& results, const ShownPanels& shown, int panel, int row);

}  // namespace zorvik
