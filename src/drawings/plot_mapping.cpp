/*
 * Converts between drawing points and panel coordinates. x goes through the time axis's fractional
 * row and the bar step, y goes through the panel scale, and timeAtX and priceAtY undo them.
 */
#include "drawings/plot_mapping.h"

#include <cmath>

#include "chart/bar_slots.h"
#include "chart/hair_height.h"

namespace zorvik {

std::optional<double> PlotMapping::x(const DateTime& time) const {
    const std::optional<double> row = axis.rowOf(time);
    if (!row || !(barStep > 0)) return std::nullopt;
    // slotCentre for a fractional row.
    return (*row + 1) * barStep - candleBodyGap / 2;
}

std::optional<double> PlotMapping::y(double price) const {
    return valueHeight(scale, price);
}

std::optional<Point> PlotMapping::place(const DrawingPoint& point) const {
    const auto px = x(point.time);
    const auto py = y(point.price);
    if (!px || !py) return std::nullopt;
    return Point{*px, *py};
}

std::optional<DateTime> PlotMapping::timeAtX(double atX) const {
    if (!(barStep > 0)) return std::nullopt;
    return axis.timeAt((atX + candleBodyGap / 2) / barStep - 1);
}

std::optional<double> PlotMapping::priceAtY(double atY) const {
    const double top = scale[0].value_or(0);
    const double bottom = scale[1].value_or(0);
    const double height = plotHeight();
    if (!(height > 0) || top == bottom) return std::nullopt;
    // Linear, with the plot's bottom at y 0 and its top at the plot height: top 20, bottom 10,
    // height 1000 and y 250 give 12.5.
    const double price = bottom + (top - bottom) * atY / height;
    if (!std::isfinite(price)) return std::nullopt;
    return price;
}

std::optional<DrawingPoint> PlotMapping::pointAt(Point at) const {
    const auto time = timeAtX(at.x);
    const auto price = priceAtY(at.y);
    if (!time || !price) return std::nullopt;
    return DrawingPoint{*time, *price, std::nullopt};
}

}  // namespace zorvik
