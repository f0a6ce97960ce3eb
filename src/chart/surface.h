#pragma once

#include <string>

namespace zorvik {

/// A colour as (red, green, blue), 0..255 each.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

/// A point in the surface's current user coordinates.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

enum class LineStyle { Solid, Dotted, Dashed };

/// The drawing surface every picture of the program is drawn on. What is drawn
/// persists until the next clear. Coordinates are user units set by
/// setUserScale; before that, twips from the top-left corner, y downwards.
class Surface {
public:
    virtual ~Surface() = default;

    /// Inner size in twips (1440 per inch), always positive.
    virtual double innerWidthTwips() const = 0;
    virtual double innerHeightTwips() const = 0;

    /// Maps the surface linearly so its edges read left, top, right, bottom;
    /// a top above the bottom makes y grow upwards.
    virtual void setUserScale(double left, double top, double right, double bottom) = 0;

    /// Fills the whole surface with the background colour.
    virtual void clear(Rgb background) = 0;

    /// A line of widthPx device-independent pixels (1 or 2).
    virtual void line(Point from, Point to, Rgb color, int widthPx, LineStyle style) = 0;

    /// A filled rectangle between two opposite corners.
    virtual void rect(Point corner1, Point corner2, Rgb color) = 0;

    /// A circle outline; the radius is in user x units.
    virtual void circle(Point centre, double radius, Rgb color) = 0;

    /// Text (UTF-8) with its top-left corner at topLeft, no background.
    virtual void text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) = 0;

    /// How wide `text` would print at `points` in twips, so a drawer can keep
    /// texts apart; 0 for an empty text.
    virtual double textWidthTwips(const std::string& utf8, double points, bool bold) const = 0;
};

}  // namespace zorvik
