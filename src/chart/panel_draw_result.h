#pragma once

#include <optional>

#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/crosshair.h"
#include "market/panel_settings.h"

namespace zorvik {

/// What DRAW_MACD and DRAW_VOL found, for the crosshair over their panel.
struct PanelDrawResult {
    /// The panel's PanelScale row: the values at the top and at the bottom of
    /// the scale and the plot height in twips, never below 0. A panel without
    /// bars has neither value and a plot height of 0, so the crosshair reads
    /// no value there.
    PanelScaleRow scale;
    /// False when no row carried a bar: the panel's readout text is then
    /// emptied too, so that no value of an earlier draw shows over the panel.
    bool holdsBars = false;
    /// Where the panel's readout box goes after the redraw.
    ReadoutBoxReset box;
    bool operator==(const PanelDrawResult&) const = default;
};

/// What DRAW_KXT found: the same as an indicator panel, and the trend results
/// of the price panel, from which its EvaluationTable rows follow.
struct PriceDrawResult : PanelDrawResult {
    PanelTrendRow trend;
    bool operator==(const PriceDrawResult&) const = default;
};

/// The result of a draw on `frame` whose scale runs from `bottom` to `top`
/// (values in the panel's own unit); without bars neither value is kept.
PanelDrawResult panelDrawResult(bool holdsBars, std::optional<double> top, std::optional<double> bottom,
                                const PanelFrame& frame, const ChartLayout& layout);

}  // namespace zorvik
