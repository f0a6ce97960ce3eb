#pragma once

#include "chart/surface.h"

namespace zorvik {

/// Forwards to another surface every call whose numbers are all finite and
/// drops the others, so degenerate scales (a zero range, an infinite cell)
/// never hand NaN or infinity to a real painter.
class FiniteSurface : public Surface {
public:
    explicit FiniteSurface(Surface& target);

    double innerWidthTwips() const override;
    double innerHeightTwips() const override;
    void setUserScale(double left, double top, double right, double bottom) override;
    void clear(Rgb background) override;
    void line(Point from, Point to, Rgb color, int widthPx, LineStyle style) override;
    void rect(Point corner1, Point corner2, Rgb color) override;
    void circle(Point centre, double radius, Rgb color) override;
    void text(Point topLeft, const std::string& utf8, Rgb color, double points, bool bold) override;
    double textWidthTwips(const std::string& utf8, double points, bool bold) const override;

private:
    Surface& m_target;
};

}  // namespace zorvik
