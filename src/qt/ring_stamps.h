#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <vector>

class QPainter;

namespace zorvik {

/// Smoothed circle outlines of one pixel's pen, each made once per colour,
/// radius and quarter-pixel position of its centre and then stamped onto the
/// picture: a panel marks hundreds of bars with the same small ring, and
/// stroking each costs several times as much as copying a made one.
class RingStamps {
public:
    /// Paints with `painter` (one device pixel per unit, no transform) the
    /// ring of `radius` about `centre`, its centre rounded to a quarter pixel.
    void stamp(QPainter& painter, QPointF centre, double radius, QRgb color);

private:
    struct Stamp {
        QRgb color = 0;
        double radius = 0;
        int phaseX = 0;  ///< quarter pixels right of the whole pixel
        int phaseY = 0;
        QImage image;
    };
    /// The stamp's margin around its centre's pixel: the radius, half the
    /// pen and a pixel of smoothing.
    static int margin(double radius);

    std::vector<Stamp> m_stamps;
};

}  // namespace zorvik
