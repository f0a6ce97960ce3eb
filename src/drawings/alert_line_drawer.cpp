#include "drawings/alert_line_drawer.h"

#include <cmath>

#include "chart/chart_palette.h"
#include "format/number_text.h"

namespace zorvik {
namespace {

// Half a text line at the panels' text size: the label's middle sits on the line.
constexpr double kHalfLabel = palette::textPoints * 10;
// The label keeps clear of the plot's frame.
constexpr double kLabelGap = 60;

std::optional<double> lineHeight(const AlertLevel& level, const PlotMapping& mapping) {
    const std::optional<double> y = mapping.y(level.price);
    if (!y || !std::isfinite(*y) || *y < 0 || *y > mapping.plotHeight()) return std::nullopt;
    return y;
}

}  // namespace

void drawAlertLines(Surface& surface, std::span<const AlertLevel> levels, const PlotMapping& mapping) {
    for (const AlertLevel& level : levels) {
        const std::optional<double> y = lineHeight(level, mapping);
        if (!y) continue;
        const Rgb color = level.armed ? kArmedAlertColor : kWaitingAlertColor;
        surface.line({0, *y}, {mapping.plotWidth, *y}, color, 1, LineStyle::Dashed);
        // On a patch of the background: the readout's own rows may lie under it.
        const std::string label = fixedText(level.price, 2);
        const Point topLeft{mapping.plotWidth + kLabelGap, *y + kHalfLabel};
        surface.rect(topLeft,
                     {topLeft.x + surface.textWidthTwips(label, palette::textPoints, false), *y - kHalfLabel},
                     palette::background);
        surface.text(topLeft, label, color, palette::textPoints, false);
    }
}

std::optional<AlertLevel> alertLineAt(std::span<const AlertLevel> levels, const PlotMapping& mapping,
                                      double y, double tolerance) {
    std::optional<AlertLevel> nearest;
    double nearestDistance = tolerance;
    for (const AlertLevel& level : levels) {
        const std::optional<double> at = lineHeight(level, mapping);
        if (!at) continue;
        const double distance = std::abs(*at - y);
        if (distance <= nearestDistance) {
            nearest = level;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace zorvik
