/*
 * Shared chart-test fixtures: the panel geometry, named colours, and builders of trend rows and
 * tables that are drawn onto a RecordingSurface and read back. wavyTable gives 145 rows of varied
 * prices, trends, volumes and dates for drawing tests. textsAtX and stringsOf pick recorded text
 * calls out by position and turn them into plain strings.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/recording_surface.h"
#include "market/date_time.h"
#include "market/panel_settings.h"

namespace zorvik::test {

// A panel whose plot area is 14600 x 2000 twips with the default margins:
// 145 bars then stand 100 twips apart.
inline constexpr double panelWidth = 16500;
// The panel exceeds the plot by 1900 twips in width and 380 in height; that space holds the
// default margins.
inline constexpr double panelHeight = 2380;
inline constexpr double plotWidth = 14600;
inline constexpr double plotHeight = 2000;

inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb green{0, 255, 0};
inline constexpr Rgb yellow{255, 255, 0};
inline constexpr Rgb magenta{255, 0, 255};
inline constexpr Rgb blue{0, 128, 192};
inline constexpr Rgb grey{176, 176, 176};
inline constexpr Rgb brown{128, 42, 42};
inline constexpr Rgb background{40, 40, 40};

inline TrendRow candleRow(double open, double high, double low, double close) {
    TrendRow row;
    row.open = open;
    row.high = high;
    row.low = low;
    row.close = close;
    return row;
}

/// Every price and trend equal to `value`.
inline TrendRow flatRow(double value) {
    // The trends and ma60 are set too, so every series drawn from the row sits at the same value.
    TrendRow row = candleRow(value, value, value, value);
    row.secondaryTrend = value;
    row.mainTrend = value;
    row.ma60 = value;
    return row;
}

// A table of count identical copies of row.
inline TrendTable repeated(std::size_t count, const TrendRow& row) {
    return TrendTable{std::vector<TrendRow>(count, row)};
}

// Defaults are panel 0, 144 bars shown and the label 日线.
inline PanelSettings panelSettings(int panelIndex = 0, int barsShown = 144, std::string label = "日线") {
    PanelSettings settings;
    settings.panelIndex = panelIndex;
    settings.barsShown = barsShown;
    settings.periodLabel = std::move(label);
    return settings;
}

/// Text calls whose top-left corner lies at x, in drawing order.
inline std::vector<DrawCall> textsAtX(const RecordingSurface& surface, double x) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : surface.textCalls()) {
        // x must match exactly, so callers pass the drawn coordinate itself; at(0) throws
        // std::out_of_range for a text call with no points.
        if (call.points.at(0).x == x) found.push_back(call);
    }
    return found;
}

inline std::vector<std::string> stringsOf(const std::vector<DrawCall>& calls) {
    std::vector<std::string> strings;
    for (const DrawCall& call : calls) strings.push_back(call.text);
    return strings;
}

/// 145 rows of wavy prices, trends, volumes, run counts and dates.
inline TrendTable wavyTable() {
    TrendTable table;
    for (int i = 0; i <= 144; ++i) {
        // Close stays within 9 to 11 and open within 0.1 of it. High and low stand 0.2 beyond the
        // body, so the wick always shows on both ends.
        const double close = 10 + std::sin(i / 7.0);
        const double open = close - 0.1 * std::cos(i);
        TrendRow row = candleRow(open, std::max(open, close) + 0.2, std::min(open, close) - 0.2, close);
        // Months cycle through 12 and days through 28, so every date is valid, but dates repeat
        // and do not rise row by row.
        row.date = DateTime{2024, 1 + i % 12, 1 + i % 28};
        row.secondaryTrend = 10 + 0.8 * std::sin(i / 7.0);
        row.mainTrend = 10 + 0.6 * std::sin(i / 9.0);
        row.ma60 = 10 + 0.1 * std::cos(i / 11.0);
        // runCount runs 0 to 14, and volume runs 0 to 16000 in steps of 1000, reaching zero at
        // every multiple of 17.
        row.runCount = i % 15;
        row.volume = 1000.0 * (i % 17);
        table.rows.push_back(row);
    }
    return table;
}

}  // namespace zorvik::test
