#pragma once

#include <vector>

#include "chart/surface.h"

namespace zorvik {

/// A rectangle of whole pixels: its top-left pixel and its size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The pixels a solid, unsmoothed line of `widthPx` pixels covers, appended
/// to `rects` as rectangles, so that a painter fills them instead of stroking
/// the line: filling a rectangle costs a fraction of stroking a wide line.
///
/// `from` and `to` are in pixels. Along its longer axis the line covers the
/// pixels from its start to its end, each rounded to the nearest pixel edge;
/// across it, `widthPx` pixels about where the line passes the pixel's middle,
/// rounded alike. Neighbouring pixels with the same span across make one
/// rectangle, so a horizontal or vertical line is one.
/// Only pixels of [0, clipWidth) x [0, clipHeight) along the longer axis are
/// listed: a line far outside the picture costs nothing.
void appendLinePixels(Point from, Point to, int widthPx, int clipWidth, int clipHeight,
                      std::vector<PixelRect>& rects);

}  // namespace zorvik
