#include "chart/info_box_place.h"

namespace zorvik {

InfoBoxCorner infoBoxCorner(double pointerX, double plotWidth) {
    return pointerX < plotWidth / 3 ? InfoBoxCorner::TopRight : InfoBoxCorner::TopLeft;
}

Point infoBoxTopLeft(InfoBoxCorner corner, const PanelFrame& frame, double boxWidth) {
    const double left = corner == InfoBoxCorner::TopLeft ? 0 : frame.plotWidth - boxWidth;
    return {left, frame.plotHeight};
}

}  // namespace zorvik
