/*
 * Holds the slot geometry of the bars and the keys that step the hair. barUnderX inverts the slot
 * layout, slotCentre gives a row's wick x, and stepped moves a row within the BarRows that hold
 * bars.
 */
#include "chart/bar_slots.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

std::optional<int> barUnderX(double x, double barStep, int rowCount) {
    if (!(barStep > 0) || !std::isfinite(x) || rowCount <= 0) return std::nullopt;
    // floor(x / step - 1/2) is the slot index; compared as a double first so a
    // far-away x cannot overflow the int.
    const double slot = std::floor(x / barStep - 0.5);
    if (slot < 0 || slot >= rowCount) return std::nullopt;
    return static_cast<int>(slot);
}

double slotCentre(int row, double barStep) {
    // Row 2, step 100: 300 - 10 = 290.
    return (row + 1) * barStep - candleBodyGap / 2;
}

std::optional<int> stepped(std::optional<int> row, BarKey key, std::optional<BarRows> rows) {
    // last before first means the panel holds no bars.
    if (!rows || rows->last < rows->first) return std::nullopt;
    const int oldest = rows->first;
    const int newest = rows->last;
    switch (key) {
        case BarKey::Home:
            return oldest;
        case BarKey::End:
            return newest;
        case BarKey::Left:
            // The clamp also pulls a row outside first..last back onto the nearest bar.
            return row ? std::clamp(*row - 1, oldest, newest) : newest;
        case BarKey::Right:
            return row ? std::clamp(*row + 1, oldest, newest) : newest;
    }
    return std::nullopt;
}

}  // namespace zorvik
