#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/trend_table.h"
#include "chart/bar_info_text.h"
#include "chart/surface.h"

namespace zorvik {

/// One line of a bar's info box: a label, the value's text and its colour.
/// The date line heads the box and has an empty label.
struct InfoLine {
    std::string label;
    std::string text;
    Rgb color;
    bool operator==(const InfoLine&) const = default;
};

/// The info box of a price panel for `row` of `table` (row 0 oldest): the
/// date; 开, 高, 低, 收 coloured against the previous row's close (red above,
/// green below, white equal); 涨跌, 涨幅 (percent, two decimals) and 振幅
/// ((high - low) / previous close, percent) against the previous close,
/// which for row 0 is `closeBefore` (the close of the bar before the table);
/// 成交量 in lots ending in "手", coloured as its volume bar; and 主趋势, 次趋势, MA60 with an
/// arrow against the previous row, in the trend lines' colours. Without a
/// previous close (the first row, an empty or zero close) the prices are
/// white and 涨跌, 涨幅, 振幅 are empty; an empty cell gives an empty text.
/// Nothing for a row outside the table.
std::vector<InfoLine> priceBarInfo(const TrendTable& table, int row, BarSource source,
                                   std::optional<double> closeBefore = std::nullopt);

/// The info box of the MACD panel: the date and 趋势差, the row's secondary
/// minus main trend (empty cells count as 0) to three decimals, coloured as
/// its bar. Nothing for a row outside the table.
std::vector<InfoLine> macdBarInfo(const TrendTable& table, int row, BarSource source);

/// The info box of the volume panel: the date and 成交量 in lots ("手"), coloured as
/// its bar. Nothing for a row outside the table.
std::vector<InfoLine> volumeBarInfo(const TrendTable& table, int row, BarSource source);

}  // namespace zorvik
