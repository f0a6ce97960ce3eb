#include "chart/crosshair.h"

#include <cmath>

#include "chart/chart_palette.h"
#include "format/number_text.h"

namespace zorvik {

std::optional<double> crosshairValue(const PanelScaleRow& scale, double y, int decimals) {
    double height = scale[2].value_or(0);
    // A negative height only comes from a panel lower than its margins: no plot, no value.
    if (!(height > 0)) return std::nullopt;
    double top = scale[0].value_or(0);
    double bottom = scale[1].value_or(0);
    double value = roundHalfEven(bottom + (top - bottom) * y / height, decimals);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

void crosshairMouseMove(ChartResults& results, int panel, double x, double y,
                        const std::array<PanelOuterSize, 3>& sizes) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;

    for (std::size_t i = 0; i < results.overlays.size(); ++i) {
        PanelOverlay& overlay = results.overlays[i];
        overlay.vertical = {true, {x, 0}, {x, sizes[i].height}, palette::hair};
        overlay.horizontal.visible = false;
        // Reset by not drawing it: a box painted in the background colour
        // would cover the readout column's figures under it.
        overlay.box.visible = false;
    }
    if (x < 0) return;
    if (panel < 0 || panel >= static_cast<int>(results.overlays.size())) return;

    PanelOverlay& overlay = results.overlays[panel];
    overlay.horizontal = {true, {0, y}, {sizes[panel].width, y}, palette::hair};
    ReadoutBox& box = overlay.box;
    box.foreground = palette::white;
    box.visible = true;
    box.top = y + box.height;  // the box sits on the horizontal hair
    box.background = palette::readoutBackground;
    if (std::optional<double> value = crosshairValue(results.scale[panel], y, box.decimals)) {
        box.text = shortestText(*value);
    }
}

ReadoutBoxReset readoutBoxReset(double plotWidth, const ChartLayout& layout) {
    return {plotWidth, static_cast<double>(layout.leftMargin)};
}

void resetReadoutBox(PanelOverlay& overlay, const ReadoutBoxReset& reset) {
    overlay.box.left = reset.left;
    overlay.box.width = reset.width;
    overlay.box.decimals = reset.decimals;
    overlay.box.visible = false;
}

}  // namespace zorvik
