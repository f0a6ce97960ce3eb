#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/surface.h"
#include "market/date_time.h"

namespace zorvik {

/// What a drawing is; each kind has a fixed number of points (pointCount).
enum class DrawingKind { Segment, Ray, Line, Level, Vertical, Channel, Fibonacci, Rectangle, Text };

/// The prices a drawing is kept in: the forward-adjusted prices of the day,
/// week and month panels, or the unadjusted prices of the minute panels. A
/// drawing shows on every panel of its family, whatever the period.
enum class DrawingFamily { Adjusted, Minute };

/// One point of a drawing: a moment (to the minute, as the panels' stamps
/// give it; between bars or right of the newest one as well) and a price.
struct DrawingPoint {
    DateTime time;
    double price = 0;
    /// Adjusted family: the close of the stored day bar of the point's date
    /// when the point was last set or re-based; nothing while no day bar of
    /// that date is stored. A re-basing merge moves the price by the ratio
    /// of the new close to it.
    std::optional<double> basis;
    bool operator==(const DrawingPoint&) const = default;
};

/// How a drawing is painted and whether it may be moved.
struct DrawingStyle {
    Rgb color{0, 255, 255};  ///< cyan: no colour of the chart itself
    int width = 1;           ///< pixels, 1 or 2
    bool dashed = false;
    bool locked = false;  ///< a locked drawing is neither moved nor re-shaped by the mouse
    bool operator==(const DrawingStyle&) const = default;
};

/// A drawing of one security. `id` is the store's key, 0 before it is stored.
struct Drawing {
    std::int64_t id = 0;
    std::string symbol;  ///< "sh" or "sz" and six digits
    DrawingFamily family = DrawingFamily::Adjusted;
    DrawingKind kind = DrawingKind::Segment;
    std::vector<DrawingPoint> points;  ///< pointCount(kind) of them
    std::string text;                  ///< the note of a Text drawing, UTF-8
    DrawingStyle style;
    bool operator==(const Drawing&) const = default;
};

}  // namespace zorvik
