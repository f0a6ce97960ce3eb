#include "drawings/point_rebase.h"

namespace zorvik {

DrawingPoint rebasedPoint(const DrawingPoint& point, std::optional<double> close, bool move) {
    DrawingPoint rebased = point;
    // A close of 0 or less gives no ratio; the point is left as it was.
    if (!close || !(*close > 0)) return rebased;
    if (move && point.basis && *point.basis > 0 && *point.basis != *close)
        rebased.price = point.price * (*close / *point.basis);
    rebased.basis = close;
    return rebased;
}

}  // namespace zorvik
