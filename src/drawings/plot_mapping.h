#pragma once

#include <optional>

#include "chart/surface.h"
#include "drawings/drawing.h"
#include "drawings/time_axis.h"
#include "market/panel_settings.h"

namespace zorvik {

/// How one panel's last draw maps (time, price) to its coordinates (panel
/// twips: origin at the plot's lower-left corner, y upwards): the moment's
/// row on the time axis to the middle of that row's slot, the price on the
/// panel's scale.
struct PlotMapping {
    TimeAxis axis;
    double barStep = 0;   ///< twips between neighbouring bars
    PanelScaleRow scale;  ///< top value, bottom value, plot height in twips
    double plotWidth = 0;

    double plotHeight() const { return scale[2].value_or(0); }

    /// The x of `time`; nothing without stamps or bar step.
    std::optional<double> x(const DateTime& time) const;
    /// The y of `price`; nothing when the scale has no height or range.
    std::optional<double> y(double price) const;
    /// The point of `point`, when both x and y are known.
    std::optional<Point> place(const DrawingPoint& point) const;

    /// The moment at x, to the minute.
    std::optional<DateTime> timeAtX(double x) const;
    /// The price at y.
    std::optional<double> priceAtY(double y) const;
    /// The drawing point at (x, y), without a basis.
    std::optional<DrawingPoint> pointAt(Point at) const;
};

}  // namespace zorvik
