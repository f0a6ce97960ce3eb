#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "analysis/trend_table.h"
#include "chart/bar_info_text.h"
#include "chart/chart_layout.h"
#include "chart/time_link.h"

namespace zorvik {

/// What a chart panel draws from its trend table.
enum class PanelContent { Price, Macd, Volume };

/// The bars a panel shows, as its last draw laid them out: what the crosshair
/// needs to find the bar under a hair and to describe it.
struct ShownBars {
    TrendTable table;  ///< row 0 oldest
    PanelContent content = PanelContent::Price;
    BarSource source = BarSource::DayService;
    BarLength length;
    double barStep = 0;  ///< twips between neighbouring bars
    PanelFrame frame;    ///< of the last draw, twips
};

/// The bars of panels 0..2; nothing for a panel not drawn yet.
using ShownPanels = std::array<std::optional<ShownBars>, 3>;

/// The length of the bars of a panel job: minuteScale minutes for minute
/// bars, else the day scale "day", "week" or "month" (any other counts as day).
BarLength jobBarLength(bool minuteBars, int minuteScale, std::string_view dayScale);

}  // namespace zorvik
