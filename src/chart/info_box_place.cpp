#include "chart/info_box_place.h"

namespace zorvik {

InfoBoxPlacement placeInfoBox(InfoBoxSize oneColumn, InfoBoxSize twoColumns, double hairX, double clearance,
                              double plotWidth, double plotHeight) {
    const bool oneFits = oneColumn.height <= plotHeight;
    const InfoBoxSize size = oneFits ? oneColumn : twoColumns;
    const double right = plotWidth - size.width;
    bool atLeft = size.width + clearance <= hairX;
    if (!atLeft && !(right - clearance >= hairX)) {
        // Neither corner clears the hair: the one farther from it.
        atLeft = hairX > plotWidth / 2;
    }
    return {oneFits ? 1 : 2, {atLeft ? 0.0 : right, plotHeight}};
}

}  // namespace zorvik
