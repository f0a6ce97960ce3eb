#include "chart/readout_box_span.h"

namespace zorvik {

ReadoutBoxSpan fitReadoutBox(double textWidth, const ReadoutBox& box, double panelRight) {
    const double needed = textWidth + 2 * readoutTextPadding;
    // A width that cannot be measured (NaN) keeps the reset width.
    const double width = needed > box.width ? needed : box.width;
    const double left = box.left + width > panelRight ? panelRight - width : box.left;
    return {left, width};
}

}  // namespace zorvik
