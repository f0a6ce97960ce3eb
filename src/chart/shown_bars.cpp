#include "chart/shown_bars.h"

namespace zorvik {

BarLength jobBarLength(bool minuteBars, int minuteScale, std::string_view dayScale) {
    if (minuteBars) return {PeriodKind::Minutes, minuteScale};
    if (dayScale == "week") return {PeriodKind::Week, 0};
    if (dayScale == "month") return {PeriodKind::Month, 0};
    return {PeriodKind::Day, 0};
}

}  // namespace zorvik
