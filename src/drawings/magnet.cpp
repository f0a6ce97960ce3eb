/*
 * Snaps a pointer height to the nearest of one bar's four prices, finding each price's height on
 * the panel scale through valueHeight.
 */
#include "drawings/magnet.h"

#include <cmath>

#include "chart/hair_height.h"

namespace zorvik {

std::optional<DrawingPoint> magnetPoint(const TrendRow& bar, double pointerY, const PanelScaleRow& scale,
                                        double tolerance) {
    if (!bar.date) return std::nullopt;
    std::optional<double> nearest;
    double nearestDistance = tolerance;
    // In the order open, high, low, close: of two prices equally near, the first wins.
    for (const std::optional<double>& price : {bar.open, bar.high, bar.low, bar.close}) {
        if (!price) continue;
        const std::optional<double> y = valueHeight(scale, *price);
        if (!y) continue;
        const double distance = std::abs(*y - pointerY);
        // The first price found is taken even at exactly the tolerance, later ones only when
        // strictly nearer; with tolerance 8, an open and a close both 5 twips away give the open.
        if (distance < nearestDistance || (!nearest && distance <= nearestDistance)) {
            nearest = *price;
            nearestDistance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    return DrawingPoint{*bar.date, *nearest, std::nullopt};
}

}  // namespace zorvik
