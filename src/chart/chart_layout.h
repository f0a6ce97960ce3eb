#pragma once

#include <cstdint>

namespace zorvik {

class Surface;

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

/// The highest price whose label must fit the left margin.
inline constexpr double widestPriceLabel = 99999.99;

/// `layout` with a left margin wide enough for the value labels printed in
/// it (up to widestPriceLabel, as `measure` prints them at the panels' text
/// size) and the 50-twip grid ticks, so that no label touches the plot's
/// frame; never narrower than the margin given.
ChartLayout fitLabelMargin(ChartLayout layout, const Surface& measure);

}  // namespace zorvik
