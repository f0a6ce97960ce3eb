#include "chart/panel_draw_result.h"

#include <algorithm>

namespace zorvik {

PanelDrawResult panelDrawResult(bool holdsBars, std::optional<double> top, std::optional<double> bottom,
                                const PanelFrame& frame, const ChartLayout& layout) {
    PanelDrawResult result;
    result.holdsBars = holdsBars;
    // A negative plot height comes from a panel lower than its margins; kept
    // as 0, it makes the crosshair read nothing there.
    result.scale = holdsBars ? PanelScaleRow{top, bottom, std::max(frame.plotHeight, 0.0)}
                             : PanelScaleRow{std::nullopt, std::nullopt, 0.0};
    result.box = readoutBoxReset(frame.plotWidth, layout);
    return result;
}

}  // namespace zorvik
