/*
 * Builds the lines of the info panel for one bar of a TrendTable, for the price pane, the
 * trend-difference pane and the volume pane. Each builder takes a row index and returns no lines
 * when it is out of range. Prices, changes and amplitude are measured against the previous close.
 * That close comes from the row before, or from `closeBefore` for the first row. Trend values
 * carry an arrow against the previous row.
 */
#include "chart/bar_info.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "chart/chart_palette.h"
#include "format/number_text.h"

namespace zorvik {

namespace {

const TrendRow* rowAt(const TrendTable& table, int row) {
    // A negative index returns null too, so `row - 1` on the first row finds no previous row.
    if (row < 0 || static_cast<std::size_t>(row) >= table.rows.size()) return nullptr;
    return &table.rows[static_cast<std::size_t>(row)];
}

Rgb signColour(double change) {
    // A zero change stays white.
    if (change > 0) return palette::rising;
    if (change < 0) return palette::falling;
    return palette::white;
}

/// The colour of the row's volume bar: red when the close is not below the
/// open; empty cells count as 0.
Rgb candleColour(const TrendRow& row) {
    // An equal open and close count as rising; a row with both empty compares 0 <= 0 and is red.
    return row.open.value_or(0) <= row.close.value_or(0) ? palette::rising : palette::falling;
}

InfoLine dateLine(const TrendRow& row, BarSource source) {
    return {"", row.date ? barDateText(*row.date, source) : std::string(), palette::white};
}

InfoLine volumeLine(const TrendRow& row, BarSource source) {
    std::string text = row.volume ? volumeText(*row.volume, source) : std::string();
    // The unit is added only to a non-empty text, so a bar with no volume shows an empty value.
    if (!text.empty()) text += "手";
    return {"成交量", text, candleColour(row)};
}

std::string percentTwoDecimals(double ratio) {
    // NaN or an infinite ratio shows as empty text. Example: a ratio of 0.0123 becomes
    // fixedText(1.23, 2) followed by "%".
    if (!std::isfinite(ratio)) return {};
    return fixedText(ratio * 100, 2) + "%";
}

/// Round(value, 3) with "↑" or "↓" against the previous row's value; no arrow
/// on the first row (previous empty) or when either value is empty.
std::string trendText(const std::optional<double>& value, const std::optional<double>& previous) {
    if (!value || !std::isfinite(*value)) return {};
    // The arrow compares the unrounded values, so a change that disappears in the three-decimal
    // text still shows its direction.
    std::string text = shortestText(roundHalfEven(*value, 3));
    if (previous) {
        if (*value > *previous) text += "↑";
        if (*value < *previous) text += "↓";
    }
    return text;
}

}  // namespace

std::vector<InfoLine> priceBarInfo(const TrendTable& table, int row, BarSource source,
                                   std::optional<double> closeBefore) {
    const TrendRow* bar = rowAt(table, row);
    if (!bar) return {};
    const TrendRow* before = rowAt(table, row - 1);
    std::optional<double> previousClose = before ? before->close : closeBefore;
    // A previous close of 0 is dropped. The divisions below then never divide by it, and every
    // price line stays white.
    if (previousClose && *previousClose == 0) previousClose.reset();

    auto priceLine = [&](const char* label, const std::optional<double>& price) {
        if (!price) return InfoLine{label, "", palette::white};
        // Each of open, high, low and close is coloured by its sign against the previous close.
        const Rgb colour = previousClose ? signColour(*price - *previousClose) : palette::white;
        return InfoLine{label, priceText(*price), colour};
    };

    InfoLine change{"涨跌", "", palette::white};
    InfoLine changeRatio{"涨幅", "", palette::white};
    InfoLine amplitude{"振幅", "", palette::white};
    if (previousClose && bar->close) {
        const double difference = *bar->close - *previousClose;
        change = {"涨跌", priceText(difference), signColour(difference)};
        changeRatio = {"涨幅", percentTwoDecimals(difference / *previousClose), signColour(difference)};
    }
    // Amplitude is (high − low) / previous close, always in white. Example: high 11, low 10 and a
    // previous close of 10 give 10.00%.
    if (previousClose && bar->high && bar->low) {
        amplitude.text = percentTwoDecimals((*bar->high - *bar->low) / *previousClose);
    }

    // With no previous row, the trends are compared with a default-constructed row.
    const TrendRow none;
    const TrendRow& previous = before ? *before : none;
    // The panel's twelve lines, in this order: date, the four prices, change, change ratio,
    // amplitude, volume, and the three trend values.
    return {dateLine(*bar, source),
            priceLine("开", bar->open),
            priceLine("高", bar->high),
            priceLine("低", bar->low),
            priceLine("收", bar->close),
            change,
            changeRatio,
            amplitude,
            volumeLine(*bar, source),
            {"主趋势", trendText(bar->mainTrend, previous.mainTrend), palette::mainTrend},
            {"次趋势", trendText(bar->secondaryTrend, previous.secondaryTrend), palette::secondaryTrend},
            {"MA60", trendText(bar->ma60, previous.ma60), palette::ma60}};
}

std::vector<InfoLine> macdBarInfo(const TrendTable& table, int row, BarSource source) {
    const TrendRow* bar = rowAt(table, row);
    if (!bar) return {};
    // An empty trend counts as 0. Example: secondary 1.2 and main 1.0 give 0.2 in red; a
    // difference of exactly 0 is red too. A NaN shows empty text and, since NaN >= 0 is false,
    // takes the falling colour.
    const double difference = bar->secondaryTrend.value_or(0) - bar->mainTrend.value_or(0);
    const std::string text = std::isfinite(difference) ? shortestText(roundHalfEven(difference, 3)) : "";
    return {dateLine(*bar, source), {"趋势差", text, difference >= 0 ? palette::rising : palette::falling}};
}

// Lists only the date and the volume, coloured like the bar's candle.
std::vector<InfoLine> volumeBarInfo(const TrendTable& table, int row, BarSource source) {
    const TrendRow* bar = rowAt(table, row);
    if (!bar) return {};
    return {dateLine(*bar, source), volumeLine(*bar, source)};
}

}  // namespace zorvik
