#include "chart/info_box_place.h"

namespace zorvik {
namespace {

bool overlaps(const PlotRect& a, const PlotRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

}  // namespace

InfoBoxPlacement placeInfoBox(std::span<const InfoBoxSize> layouts, PlotRect bar, double plotWidth,
                              double plotHeight) {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const InfoBoxSize size = layouts[i];
        if (!(size.width <= plotWidth && size.height <= plotHeight)) continue;
        const double right = plotWidth - size.width;
        // No bottom-right corner: a bar that the top-right and the bottom-left
        // box both cover reaches into the right box's columns and down into
        // the bottom boxes' rows, so that corner would cover it too.
        for (const Point corner : {Point{0, plotHeight}, Point{right, plotHeight}, Point{0, size.height}}) {
            const PlotRect box{corner.x, corner.y - size.height, corner.x + size.width, corner.y};
            if (!overlaps(box, bar)) return {static_cast<int>(i), corner};
        }
    }
    // Nothing clears the bar: the top corner farther from it, no line cut off
    // where a layout is short enough.
    std::size_t chosen = layouts.empty() ? 0 : layouts.size() - 1;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (layouts[i].height <= plotHeight) {
            chosen = i;
            break;
        }
    }
    const double width = layouts.empty() ? 0 : layouts[chosen].width;
    const bool atLeft = (bar.left + bar.right) / 2 > plotWidth / 2;
    return {static_cast<int>(chosen), {atLeft ? 0.0 : plotWidth - width, plotHeight}};
}

}  // namespace zorvik
