#include "chart/chart_layout.h"

#include <cmath>

namespace zorvik {

namespace {

double positiveSize(double size) {
    double magnitude = std::fabs(size);
    return std::isfinite(magnitude) ? magnitude : 0.0;
}

}  // namespace

PanelFrame panelFrame(double innerWidth, double innerHeight, const ChartLayout& layout) {
    PanelFrame frame;
    frame.width = positiveSize(innerWidth);
    frame.height = positiveSize(innerHeight);
    frame.plotWidth = frame.width - layout.leftMargin - layout.rightMargin;
    frame.plotHeight = frame.height - layout.bottomMargin - layout.topMargin;
    return frame;
}

}  // namespace zorvik
