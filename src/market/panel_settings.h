#pragma once

#include <array>
#include <optional>
#include <string>

namespace zorvik {

/// What a view sets before it calls a reader, MSTB and a drawer for one panel.
struct PanelSettings {
    int panelIndex = 0;            ///< 0 top .. 2 bottom
    int barsShown = 144;           ///< a panel shows barsShown + 1 bars
    int minuteScale = 30;          ///< 5, 15, 30 or 60 minutes per bar
    std::string dayScale = "day";  ///< "day", "week" or "month"
    std::string periodLabel;       ///< "30分钟", "日线", "日K", ...
};

/// Scale of one panel left by its drawer for the crosshair: entry 0 the value
/// at the top of the scale, entry 1 at the bottom, entry 2 the plot height in
/// twips. An empty entry counts as 0.
using PanelScaleRow = std::array<std::optional<double>, 3>;
using PanelScale = std::array<PanelScaleRow, 3>;

}  // namespace zorvik
