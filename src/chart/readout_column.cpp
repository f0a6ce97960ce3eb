/*
 * Prints the readout column of a price panel using three helpers. They turn a trend value, a
 * close, or a close-over-trend ratio into text, and each returns nothing for a non-finite result.
 * The print lambda skips any row whose text is nothing, so an unreadable value leaves a gap rather
 * than a stray number. Rows 0 to 6 read the table's last row and `latest`, and only when the table
 * holds bars; row 7, the period label, prints on every call.
 */
#include "chart/readout_column.h"

#include <cmath>
#include <optional>
#include <string>

#include "chart/chart_palette.h"
#include "chart/empty_panel.h"
#include "format/number_text.h"

namespace zorvik {

namespace {

// An empty direction is read as 0, and like an exact 0 it gets no arrow.
std::string arrow(std::optional<double> direction) {
    double d = direction.value_or(0);
    if (d > 0) return "↑";
    if (d < 0) return "↓";
    return "";
}

/// Round(value, 3) joined with the arrow, no blanks: "10.4↓".
std::optional<std::string> trendText(std::optional<double> value, std::optional<double> direction) {
    // An empty value is read as 0 and still prints; only a non-finite rounded result drops the
    // row.
    double rounded = roundHalfEven(value.value_or(0), 3);
    if (!std::isfinite(rounded)) return std::nullopt;
    return shortestText(rounded) + arrow(direction);
}

std::optional<std::string> numberText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return surfaceNumber(value);
}

/// close / trend - 1 as a percentage; nothing when the trend is 0 or empty.
std::optional<std::string> distanceText(std::optional<double> close, std::optional<double> trend) {
    // Example: close 11 over trend 10 gives 11 / 10 - 1 = 0.1, handed to percentText; an empty
    // trend reads as 0 and prints nothing.
    double divisor = trend.value_or(0);
    if (divisor == 0) return std::nullopt;
    double ratio = close.value_or(0) / divisor - 1;
    if (!std::isfinite(ratio)) return std::nullopt;
    return percentText(ratio);
}

}  // namespace

void drawReadoutColumn(Surface& surface, const TrendTable& table, const PanelFrame& frame,
                       const PanelTrendRow& latest) {
    auto print = [&](int row, Rgb color, const std::optional<std::string>& text) {
        if (!text) return;
        // Row r's top lies at (8 - r) eighths of the plot height: with plotHeight 800, row 0 sits
        // at y = 800 and row 7 at y = 100.
        Point topLeft{frame.plotWidth, frame.plotHeight * (8 - row) / 8};
        surface.text(topLeft, *text, color, palette::textPoints, false);
    };

    if (holdsBars(table)) {
        const TrendRow& newest = table.rows.back();
        print(0, palette::mainTrend, trendText(latest.mainTrend, latest.mainDirection));
        print(1, palette::secondaryTrend, trendText(latest.secondaryTrend, latest.secondaryDirection));
        print(2, palette::white, numberText(roundHalfEven(newest.close.value_or(0), 2)));
        print(3, palette::ma60, trendText(latest.ma60, latest.ma60Direction));
        print(4, palette::mainTrend, distanceText(newest.close, newest.mainTrend));
        print(5, palette::secondaryTrend, distanceText(newest.close, newest.secondaryTrend));
        print(6, palette::mainTrend, numberText(newest.runCount));
    }
    print(7, palette::periodLabel, latest.periodLabel.value_or(""));
}

}  // namespace zorvik
