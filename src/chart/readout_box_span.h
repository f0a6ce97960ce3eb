#pragma once

#include "chart/chart_results.h"

namespace zorvik {

/// Room between the readout box's edges and its text on either side, in twips.
inline constexpr double readoutTextPadding = 30;

/// Left edge and width of the readout box, in twips of the panel coordinate system.
struct ReadoutBoxSpan {
    double left = 0;
    double width = 0;
    bool operator==(const ReadoutBoxSpan&) const = default;
};

/// Where the readout box stands for a text `textWidth` twips wide: as wide as
/// the text plus the padding on both sides, never narrower than the box's
/// reset width. It starts at the box's reset left edge; where it would pass
/// `panelRight` (the panel's right edge, panel x) it grows leftwards instead,
/// so that its right edge lies on the panel's. Only box.left and box.width are read.
ReadoutBoxSpan fitReadoutBox(double textWidth, const ReadoutBox& box, double panelRight);

}  // namespace zorvik
