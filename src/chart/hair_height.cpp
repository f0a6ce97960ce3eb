/*
 * Maps a value to its panel height from a stored scale row, missing entries read as 0: with top
 * 110, bottom 100 and height 2000, value 105 gives 1000.
 */
#include "chart/hair_height.h"

#include <cmath>

namespace zorvik {

std::optional<double> valueHeight(const PanelScaleRow& scale, double value) {
    const double top = scale[0].value_or(0);
    const double bottom = scale[1].value_or(0);
    const double height = scale[2].value_or(0);
    if (!(height > 0) || top == bottom) return std::nullopt;
    const double y = (value - bottom) * height / (top - bottom);
    if (!std::isfinite(y)) return std::nullopt;
    return y;
}

}  // namespace zorvik
