#pragma once

#include <ostream>

#include "analysis/trend_table.h"
#include "chart/chart_layout.h"
#include "chart/chart_results.h"
#include "chart/indicator_drawers.h"
#include "chart/kline_drawer.h"
#include "chart/store_panel_result.h"
#include "chart/surface.h"
#include "market/panel_settings.h"

namespace zorvik::test {

/// The three panel drawers, for tests that hold for each of them.
enum class Drawer { Kline, Macd, Volume };

inline const char* drawerName(Drawer drawer) {
    static const char* const names[] = {"Kline", "Macd", "Volume"};
    return names[static_cast<int>(drawer)];
}

inline void PrintTo(Drawer drawer, std::ostream* os) {
    *os << drawerName(drawer);
}

/// Runs `drawer` with the default layout (and no date format for the price
/// panel) and stores what it found under settings.panelIndex, as a view does.
inline void drawWith(Drawer drawer, Surface& surface, const TrendTable& table, const PanelSettings& settings,
                     ChartResults& results) {
    const int panel = settings.panelIndex;
    switch (drawer) {
        case Drawer::Kline:
            storePanelResult(results, panel, DRAW_KXT(surface, table, settings, ChartLayout{}, {}));
            break;
        case Drawer::Macd:
            storePanelResult(results, panel, DRAW_MACD(surface, table, settings, ChartLayout{}));
            break;
        case Drawer::Volume:
            storePanelResult(results, panel, DRAW_VOL(surface, table, settings, ChartLayout{}));
            break;
    }
}

}  // namespace zorvik::test
