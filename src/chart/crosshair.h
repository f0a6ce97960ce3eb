#pragma once

#include <array>
#include <optional>

#include "chart/chart_layout.h"
#include "chart/chart_results.h"

namespace zorvik {

/// Outer size of a chart panel in twips (its own coordinate units).
struct PanelOuterSize {
    double width = 0;
    double height = 0;
};

/// The value at height y of a panel: Round(bottom + (top - bottom) * y / height,
/// decimals). Nothing when the panel has no plot height yet (empty or 0).
std::optional<double> crosshairValue(const PanelScaleRow& scale, double y, int decimals = 3);

/// Mouse move at (x, y) over panel `panel`: vertical hairs in all panels, the
/// horizontal hair and value box in `panel` only (none when x < 0). The value
/// boxes of the other panels are hidden, keeping their place and text.
void crosshairMouseMove(ChartResults& results, int panel, double x, double y,
                        const std::array<PanelOuterSize, 3>& sizes);

/// Where every panel drawer leaves its readout box after a redraw: hidden, at
/// the start of the readout column. Its top, height, text and colours stay.
struct ReadoutBoxReset {
    double left = 0;   ///< panel x in twips: the plot width
    double width = 0;  ///< twips: the layout's left margin
    int decimals = 3;  ///< of the value the box shows: none over whole volumes
    bool operator==(const ReadoutBoxReset&) const = default;
};

/// The readout-box reset of a panel whose plot area is plotWidth twips wide.
ReadoutBoxReset readoutBoxReset(double plotWidth, const ChartLayout& layout);

/// Moves the box to `reset`, takes its decimals and hides it.
void resetReadoutBox(PanelOverlay& overlay, const ReadoutBoxReset& reset);

}  // namespace zorvik
