#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "analysis/trend_table.h"
#include "chart/bar_info_text.h"
#include "chart/bar_slots.h"
#include "chart/chart_layout.h"
#include "chart/time_link.h"
#include "market/bar_table.h"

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
    /// Of the last draw, twips: the plot width and height the crosshair reads
    /// (the panel's own width and height are not kept and stay 0).
    PanelFrame frame;
    /// The rows of `table` that hold a bar; nothing for a panel without bars.
    /// Only these rows are read, chosen with the keys or linked by time.
    std::optional<BarRows> rows;
    /// The close of the loaded bar just before the first row of `table`, the
    /// previous close of the first shown bar; nothing when that bar is the
    /// first of the series.
    std::optional<double> closeBefore;
};

/// The bars of panels 0..2; nothing for a panel not drawn yet.
using ShownPanels = std::array<std::optional<ShownBars>, 3>;

/// The first and last rows of `table` that hold a bar (a date, a price or a
/// volume); nothing when none does.
std::optional<BarRows> barRows(const TrendTable& table);

/// The close of the bar of `bars` just before the first of the newest
/// barsShown + 1 bars (those a trend table of barsShown shows); nothing when
/// there is no such bar or its close is empty.
std::optional<double> closeBeforeShown(const BarTable& bars, int barsShown);

/// The close of the bar of `bars` just before the first of the barsShown + 1
/// bars ending at row `newestRow` (row 0 oldest), the previous close of the
/// first bar a scrolled or zoomed panel shows; nothing when there is no such
/// bar or its close is empty.
std::optional<double> closeBeforeSpan(const BarTable& bars, int newestRow, int barsShown);

/// The length of the bars of a panel job: minuteScale minutes for minute
/// bars, else the day scale "day", "week" or "month" (any other counts as day).
BarLength jobBarLength(bool minuteBars, int minuteScale, std::string_view dayScale);

}  // namespace zorvik
