/*
 * Links the vertical hair to bars. It maps an x to a row of a panel's trend table, picks the info
 * lines for the panel's content, and works out the rectangle the box must not cover. With time
 * linking, linkedRow carries the row read in one panel over to the other panels. Results go into
 * ChartResults, whose overlays and scale are indexed like ShownPanels. showBarsAt hides every info
 * box first, so afterwards only the panels that found a bar show one. hairAtRow places the
 * keyboard's crosshair from the same row values.
 */
#include "chart/bar_reading.h"

#include <algorithm>

#include "chart/bar_info.h"
#include "chart/bar_slots.h"
#include "chart/hair_height.h"

namespace zorvik {
namespace {

// Price leaves the switch for the price box, the only one that takes closeBefore as row 0's
// previous close.
std::vector<InfoLine> infoLines(const ShownBars& bars, int row) {
    switch (bars.content) {
        case PanelContent::Macd:
            return macdBarInfo(bars.table, row, bars.source);
        case PanelContent::Volume:
            return volumeBarInfo(bars.table, row, bars.source);
        case PanelContent::Price:
            break;
    }
    return priceBarInfo(bars.table, row, bars.source, bars.closeBefore);
}

// The value the keyboard's horizontal hair marks on a row of the panel.
std::optional<double> rowValue(const ShownBars& bars, int row) {
    // The row must index table.rows; callers check it against the table or the panel's bar rows
    // first.
    const TrendRow& r = bars.table.rows[static_cast<std::size_t>(row)];
    switch (bars.content) {
        case PanelContent::Macd:
            // Empty trends count as 0, as in the MACD box's 趋势差.
            return r.secondaryTrend.value_or(0) - r.mainTrend.value_or(0);
        case PanelContent::Volume:
            // An empty volume or close gives no value, and hairAtRow then leaves y empty.
            return r.volume;
        case PanelContent::Price:
            break;
    }
    return r.close;
}

void showInfo(PanelOverlay& overlay, const PanelScaleRow& scale, const ShownBars& bars, int row) {
    std::vector<InfoLine> lines = infoLines(bars, row);
    // An empty list, for a row outside the table, leaves the box as it was; showBarsAt has hidden
    // it already.
    if (lines.empty()) return;
    overlay.info = {true, barRect(scale, bars, row), bars.frame.plotWidth, bars.frame.plotHeight,
                    std::move(lines)};
}

// The panel index must be in range and its entry filled.
bool validPanel(const ShownPanels& shown, int panel) {
    return panel >= 0 && panel < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(panel)];
}

}  // namespace

PlotRect barRect(const PanelScaleRow& scale, const ShownBars& bars, int row) {
    // Row i's slot runs from (i + 1/2) to (i + 3/2) bar steps.
    PlotRect rect{(row + 0.5) * bars.barStep, 0, (row + 1.5) * bars.barStep, bars.frame.plotHeight};
    const TrendRow& r = bars.table.rows[static_cast<std::size_t>(row)];
    std::optional<double> from;
    std::optional<double> to;
    if (bars.content == PanelContent::Price) {
        from = r.low;
        to = r.high;
    } else {
        // The indicator bars stand on the zero line.
        from = 0.0;
        to = rowValue(bars, row);
    }
    const std::optional<double> y0 = from ? valueHeight(scale, *from) : std::nullopt;
    const std::optional<double> y1 = to ? valueHeight(scale, *to) : std::nullopt;
    // If either end cannot be placed, the rectangle keeps the plot's whole height.
    if (y0 && y1) {
        // min and max put a negative indicator bar, which lies below the zero line, the right way
        // up.
        rect.bottom = std::min(*y0, *y1);
        rect.top = std::max(*y0, *y1);
    }
    return rect;
}

std::optional<int> rowUnderX(const ShownPanels& shown, int panel, double x) {
    if (!validPanel(shown, panel)) return std::nullopt;
    const ShownBars& bars = *shown[static_cast<std::size_t>(panel)];
    // Only over the plot area: the readout column right of it shows no bar.
    if (!(x >= 0 && x <= bars.frame.plotWidth)) return std::nullopt;
    // barUnderX spans every table row; bars.rows then drops the leading rows that hold no bar.
    const std::optional<int> row = barUnderX(x, bars.barStep, static_cast<int>(bars.table.rows.size()));
    // A slot before the first bar of a short series is empty: nothing to read.
    if (!row || !bars.rows || !bars.rows->contains(*row)) return std::nullopt;
    return row;
}

void showBarsAt(ChartResults& results, const ShownPanels& shown, int panel, double x, bool timeLinked) {
    hideBarInfo(results);
    if (!validPanel(shown, panel)) return;
    const ShownBars& read = *shown[static_cast<std::size_t>(panel)];
    const std::optional<int> readRow = rowUnderX(shown, panel, x);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        const ShownBars& bars = *shown[i];
        PanelOverlay& overlay = results.overlays[i];
        // Unlinked panels, and the panel being read, each take the bar under the same x.
        if (!timeLinked || static_cast<int>(i) == panel) {
            if (std::optional<int> row = rowUnderX(shown, static_cast<int>(i), x))
                showInfo(overlay, results.scale[i], bars, *row);
            continue;
        }
        // Off a bar there is no moment to link: the hair stays at the same x.
        if (!readRow) continue;
        // Looks up the row of `bars` whose bar covers the moment of the row read, with each
        // table's length.
        const std::optional<int> row = linkedRow(read.table, read.length, *readRow, bars.table, bars.length);
        if (!row || !bars.rows || !bars.rows->contains(*row)) {
            // No bar covers that moment here, so this panel's hair is hidden instead of left at a
            // wrong place.
            overlay.vertical.visible = false;
            continue;
        }
        const double hairX = slotCentre(*row, bars.barStep);
        // Only the hair's x moves to the linked bar's wick; its y ends stay.
        overlay.vertical.from.x = overlay.vertical.to.x = hairX;
        showInfo(overlay, results.scale[i], bars, *row);
    }
}

void hideBarInfo(ChartResults& results) {
    for (PanelOverlay& overlay : results.overlays) overlay.info.visible = false;
}

void hideReadouts(ChartResults& results) {
    for (PanelOverlay& overlay : results.overlays) {
        overlay.horizontal.visible = false;
        overlay.box.visible = false;
        overlay.info.visible = false;
    }
}

std::optional<KeyedHair> hairAtRow(const ChartResults& results, const ShownPanels& shown, int panel,
                                   int row) {
    if (!validPanel(shown, panel)) return std::nullopt;
    const ShownBars& bars = *shown[static_cast<std::size_t>(panel)];
    // Both tests are needed because rowValue indexes table.rows with no check of its own.
    if (!bars.rows || !bars.rows->contains(row) || row >= static_cast<int>(bars.table.rows.size()))
        return std::nullopt;
    KeyedHair hair{slotCentre(row, bars.barStep), std::nullopt};
    if (std::optional<double> value = rowValue(bars, row))
        hair.y = valueHeight(results.scale[static_cast<std::size_t>(panel)], *value);
    return hair;
}

}  // namespace zorvik
