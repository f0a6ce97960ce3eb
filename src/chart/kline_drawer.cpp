#include "chart/kline_drawer.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "chart/bar_slots.h"
#include "chart/chart_palette.h"
#include "chart/empty_panel.h"
#include "chart/finite_surface.h"
#include "chart/panel_canvas.h"
#include "chart/readout_column.h"
#include "chart/trend_results.h"
#include "format/number_text.h"

namespace zorvik {

namespace {

constexpr double rangeMargin = 0.0001;
constexpr double tickLength = 50;
constexpr double markerRadius = 50;
constexpr int markerRunCount = 10;
constexpr int dateLabelSlots = 6;

/// Top and bottom of the price scale.
struct PriceRange {
    double top = 0;
    double bottom = 0;
};

/// Highs, positive lows and both trends set the range; open, close and MA60
/// take no part, so the MA60 line may leave the plot area.
PriceRange scanPriceRange(const TrendTable& table) {
    double largest = 0;
    double smallest = 9999999;
    auto raise = [&](double v) {
        if (v > largest) largest = v;
    };
    auto lower = [&](double v) {
        if (v > 0 && v < smallest) smallest = v;
    };
    for (const TrendRow& row : table.rows) {
        raise(row.high.value_or(0));
        lower(row.low.value_or(0));
        for (double trend : {row.secondaryTrend.value_or(0), row.mainTrend.value_or(0)}) {
            raise(trend);
            lower(trend);
        }
    }
    return {largest + rangeMargin, smallest - rangeMargin};
}

/// Bottom axis and top line run on to the panel's right edge; three verticals
/// close the plot area, the readout column and the panel.
void drawPriceFrame(Surface& surface, const PanelFrame& frame, const ChartLayout& layout) {
    const double right = frame.width - layout.leftMargin;
    surface.line({0, 0}, {right, 0}, palette::frame, 1, LineStyle::Solid);
    surface.line({0, frame.plotHeight}, {right, frame.plotHeight}, palette::frame, 1, LineStyle::Solid);
    for (double x : {0.0, frame.plotWidth, right}) {
        surface.line({x, 0}, {x, frame.plotHeight}, palette::frame, 2, LineStyle::Solid);
    }
}

/// Six levels with lines and ticks; labels only when there is a range to label.
void drawPriceGrid(Surface& surface, const PanelFrame& frame, const ChartLayout& layout,
                   const std::optional<PriceRange>& range) {
    for (int k = 0; k <= 5; ++k) {
        const double y = k * frame.plotHeight / 5;
        const LineStyle style = k == 0 ? LineStyle::Solid : LineStyle::Dotted;
        surface.line({0, y}, {frame.plotWidth, y}, palette::frame, 1, style);
        surface.line({0, y}, {-tickLength, y}, palette::frame, 1, style);
        if (!range) continue;
        // The label's top stands 80 above the level so that the text straddles the line.
        const double label = roundHalfEven(range->bottom + k * (range->top - range->bottom) / 5, 2);
        printNumber(surface, {static_cast<double>(-layout.leftMargin), y + 80}, label, palette::foreground);
    }
}

void drawBars(Surface& surface, const TrendTable& table, const PanelSettings& settings,
              const PanelFrame& frame, const DateFormatter& shortDate, PriceRange range) {
    const double yScale = valueScale(frame.plotHeight, range.top, range.bottom);
    auto y = [&](std::optional<double> value) { return (value.value_or(0) - range.bottom) * yScale; };
    const double step = barStep(frame.plotWidth, settings.barsShown);
    const double bodyWidth = step - candleBodyGap;
    const auto last = static_cast<std::ptrdiff_t>(table.rows.size()) - 1;
    int dateLabels = 0;
    // The right end of the last date label printed: a label that would
    // overlap it (a narrow panel) is left out.
    double labelsEnd = -std::numeric_limits<double>::infinity();

    for (std::ptrdiff_t i = 0; i <= last; ++i) {
        const TrendRow& row = table.rows[static_cast<std::size_t>(i)];
        double x = static_cast<double>(i) * step + step / 2;
        const double yO = y(row.open);
        const double yH = y(row.high);
        const double yL = y(row.low);
        const double yC = y(row.close);
        const double xc = x + bodyWidth / 2;

        // Wicks run from the body's edges outwards and never cross it.
        const bool rising = yC >= yO;
        const Rgb candle = rising ? palette::rising : palette::falling;
        surface.rect({x, yO}, {x + bodyWidth, yC}, candle);
        surface.line({xc, rising ? yC : yO}, {xc, yH}, candle, 1, LineStyle::Solid);
        surface.line({xc, rising ? yO : yC}, {xc, yL}, candle, 1, LineStyle::Solid);

        int lineWidth = 1;
        bool segments = false;
        if (i < last) {
            lineWidth = 2;
            x = static_cast<double>(i + 1) * step;
            const TrendRow& next = table.rows[static_cast<std::size_t>(i + 1)];
            if (row.secondaryTrend.value_or(0) >= range.bottom) {
                segments = true;
                // Main trend last, so that it lies on top.
                surface.line({x, y(row.ma60)}, {x + step, y(next.ma60)}, palette::ma60, 2, LineStyle::Solid);
                surface.line({x, y(row.secondaryTrend)}, {x + step, y(next.secondaryTrend)},
                             palette::secondaryTrend, 2, LineStyle::Solid);
                surface.line({x, y(row.mainTrend)}, {x + step, y(next.mainTrend)}, palette::mainTrend, 2,
                             LineStyle::Solid);
            }
        }

        // One label on the first row past each sixth of the shown bars.
        if (static_cast<double>(i) >
            (dateLabels / static_cast<double>(dateLabelSlots)) * settings.barsShown) {
            surface.line({x, 0}, {x, -tickLength}, palette::foreground, lineWidth, LineStyle::Solid);
            const std::string date = row.date && shortDate ? shortDate(*row.date) : std::string();
            const double labelLeft = x - 600;
            if (labelLeft >= labelsEnd) {
                surface.text({labelLeft, -100}, date, palette::foreground, palette::textPoints, false);
                // A blank's width after it keeps the next label from touching it.
                labelsEnd = labelLeft + surface.textWidthTwips(date + " ", palette::textPoints, false);
            }
            ++dateLabels;
        }

        // The run count takes a missing main trend as 0, so a bar before the
        // first fit would mark a run above a trend that is not there.
        if (i < last && row.runCount >= markerRunCount && row.mainTrend) {
            const double ym = segments ? y(row.mainTrend) : yC;
            surface.circle({x + step / 4, ym}, markerRadius, palette::mainTrend);
        }
    }
}

}  // namespace

PriceDrawResult DRAW_KXT(Surface& target, const TrendTable& table, const PanelSettings& settings,
                         const ChartLayout& layout, const DateFormatter& shortDate) {
    FiniteSurface surface(target);
    const PriceRange range = scanPriceRange(table);
    // Without bars the range scan keeps its start values (0 and 9999999), which
    // are no prices: such a panel gets no labels, candles or scale.
    const bool bars = holdsBars(table);
    const PanelFrame frame = beginPanel(surface, layout);
    // A panel lower than its margins keeps its background and frame only.
    const bool hasPlot = frame.plotHeight > 0;

    drawPriceFrame(surface, frame, layout);
    if (hasPlot) drawPriceGrid(surface, frame, layout, bars ? std::optional(range) : std::nullopt);
    if (bars && hasPlot) drawBars(surface, table, settings, frame, shortDate, range);

    const PanelTrendRow trend = panelTrendOf(table, settings.periodLabel);
    if (hasPlot) drawReadoutColumn(surface, table, frame, trend);
    return {panelDrawResult(bars, range.top, range.bottom, frame, layout), trend};
}

}  // namespace zorvik
