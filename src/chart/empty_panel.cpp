#include "chart/empty_panel.h"

#include <algorithm>
#include <optional>

#include "chart/panel_canvas.h"

namespace zorvik {

bool holdsBars(const TrendTable& table) {
    return std::any_of(table.rows.begin(), table.rows.end(), [](const TrendRow& row) {
        return row.date || row.open || row.high || row.low || row.close || row.volume;
    });
}

void recordPanelWithoutBars(ChartResults& results, int panelIndex) {
    storePanelScale(results, panelIndex, std::nullopt, std::nullopt, 0);
    if (PanelOverlay* overlay = panelOverlay(results, panelIndex)) overlay->box.text.clear();
}

}  // namespace zorvik
