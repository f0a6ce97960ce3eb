#pragma once

#include <span>

#include "chart/surface.h"

namespace zorvik {

/// The size of an info box in one of its layouts, in twips.
struct InfoBoxSize {
    double width = 0;
    double height = 0;
};

/// A rectangle in panel coordinates, twips, y upwards: left <= right and
/// bottom <= top.
struct PlotRect {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    bool operator==(const PlotRect&) const = default;
};

/// How an info box is laid out and where it stands.
struct InfoBoxPlacement {
    /// The index of the layout chosen among those offered.
    int layout = 0;
    Point topLeft;  ///< panel coordinates, twips, y upwards: the box hangs down from it
    bool operator==(const InfoBoxPlacement&) const = default;
};

/// Places an info box in a plot area plotWidth x plotHeight twips (panel
/// coordinates: the plot spans x = 0..plotWidth, y = 0..plotHeight) so that it
/// does not cover `bar`, the rectangle of the bar it describes.
/// `layouts` are the box's sizes in the layouts it can take, most readable
/// first. The first layout that fits inside the plot in a corner clear of the
/// bar wins; its corners are tried top-left, top-right, bottom-left (a bar
/// the last two cover, the bottom-right one covers too). A box touching the
/// bar's edge does not cover it. When no
/// layout fits anywhere, the first layout as tall as the plot allows (else the
/// last) stands in the top corner farther from the bar's middle.
InfoBoxPlacement placeInfoBox(std::span<const InfoBoxSize> layouts, PlotRect bar, double plotWidth,
                              double plotHeight);

}  // namespace zorvik
