#pragma once

#include "chart/surface.h"

namespace zorvik {

/// The size of an info box in one of its layouts, in twips.
struct InfoBoxSize {
    double width = 0;
    double height = 0;
};

/// How an info box is laid out and where it stands.
struct InfoBoxPlacement {
    /// 1: a line per field; 2: the date on top, the fields below it in two
    /// columns, for a plot too short for one.
    int columns = 1;
    Point topLeft;  ///< panel coordinates, twips, y upwards: the box hangs down from it
    bool operator==(const InfoBoxPlacement&) const = default;
};

/// Places an info box at the top of a plot area plotWidth x plotHeight twips
/// (panel coordinates: the plot spans x = 0..plotWidth, y = 0..plotHeight)
/// while the hair stands at hairX. The layout is one column when its height
/// fits the plot, else two columns, so that no line is cut off. The box stands
/// in the top-left corner when it keeps `clearance` twips clear of the hair on
/// its right (the bar under the hair stays visible), else in the top-right
/// corner when it keeps as clear on its left; when neither side can, on the
/// side farther from the hair.
InfoBoxPlacement placeInfoBox(InfoBoxSize oneColumn, InfoBoxSize twoColumns, double hairX, double clearance,
                              double plotWidth, double plotHeight);

}  // namespace zorvik
