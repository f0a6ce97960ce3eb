#pragma once

#include <QPaintDevice>
#include <QRect>
#include <cmath>

namespace zorvik {

/// A length in twips (1/1440 inch): the unit of every layout number.
struct Twips {
    double value = 0;
};

/// Converts twips to logical pixels and back at a logical DPI. The one place
/// where 1440 twips make an inch.
class TwipsScale {
public:
    static constexpr double kTwipsPerInch = 1440.0;

    /// At `logicalDpi` logical pixels per inch; 96 when it is not positive.
    explicit TwipsScale(double logicalDpi) : m_dpi(logicalDpi > 0 ? logicalDpi : 96.0) {}
    /// At the logical DPI of a widget or other paint device.
    explicit TwipsScale(const QPaintDevice& device) : TwipsScale(device.logicalDpiX()) {}

    double logicalDpi() const { return m_dpi; }
    /// Logical pixels per twip.
    double pixelsPerTwip() const { return m_dpi / kTwipsPerInch; }

    /// Exact logical pixels, for painting.
    double exactPixels(Twips length) const { return length.value * pixelsPerTwip(); }
    /// The nearest whole logical pixel (halves away from zero), for geometry.
    int pixels(Twips length) const { return static_cast<int>(std::lround(exactPixels(length))); }
    /// A rectangle of whole logical pixels from its left, top, width and height.
    QRect rect(Twips left, Twips top, Twips width, Twips height) const {
        return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
    }
    /// Logical pixels back to twips.
    Twips twips(double logicalPixels) const { return Twips{logicalPixels / pixelsPerTwip()}; }

private:
    double m_dpi;
};

}  // namespace zorvik
