#pragma once

#include <cstdint>

namespace zorvik {

/// The four margins of every chart panel, in twips.
struct ChartLayout {
    std::int16_t leftMargin = 800;    ///< price labels
    std::int16_t bottomMargin = 300;  ///< date labels
    std::int16_t topMargin = 80;
    std::int16_t rightMargin = 1100;  ///< readout column
};

/// Panel geometry of one draw, in twips of the panel coordinate system whose
/// origin is the lower-left corner of the plot area, y upwards.
struct PanelFrame {
    double width = 0;       ///< W, the panel's inner width
    double height = 0;      ///< H, the panel's inner height
    double plotWidth = 0;   ///< W - left - right margin
    double plotHeight = 0;  ///< H - bottom - top margin
};

/// Frame of a panel whose inner size is innerWidth x innerHeight twips; the
/// signs of the size are ignored and a non-finite size counts as 0. The plot
/// size may come out zero or negative for a panel smaller than its margins.
PanelFrame panelFrame(double innerWidth, double innerHeight, const ChartLayout& layout);

}  // namespace zorvik
