#include "chart/line_pixels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorvik {
namespace {

// std::floor and std::ceil of a value within the range of int, exactly, in
// a few instructions: the library's are calls or long sequences on the base
// instruction set, and a panel rounds tens of thousands of values a redraw.
int floorToInt(double value) {
    const int truncated = static_cast<int>(value);
    return truncated - (value < truncated ? 1 : 0);
}
int ceilToInt(double value) {
    const int truncated = static_cast<int>(value);
    return truncated + (value > truncated ? 1 : 0);
}

// The pixel a coordinate rounds to, halves upwards: where unsmoothed painting
// with a pen starts a line or its width, so filled lines land where stroked
// ones did.
int nearestPixel(double coordinate) {
    return floorToInt(coordinate + 0.5);
}

}  // namespace

void appendLinePixels(Point from, Point to, int widthPx, int clipWidth, int clipHeight,
                      std::vector<PixelRect>& rects) {
    // Work along u, the longer axis, and across v; swap back when emitting.
    const bool alongX = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    double u0 = alongX ? from.x : from.y;
    double v0 = alongX ? from.y : from.x;
    double u1 = alongX ? to.x : to.y;
    double v1 = alongX ? to.y : to.x;
    if (u1 < u0) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    if (u1 == u0 || widthPx < 1) return;
    const double slope = (v1 - v0) / (u1 - u0);
    const int clipU = alongX ? clipWidth : clipHeight;
    const int first = std::max(nearestPixel(u0), 0);
    const int end = std::min(nearestPixel(u1), clipU);
    const double halfWidth = widthPx / 2.0;
    auto acrossAt = [&](int u) { return nearestPixel(v0 + (u + 0.5 - u0) * slope - halfWidth); };
    // The first pixel after `u` whose span across differs from `across`:
    // worked out from the slope rather than stepped to, so a long line costs
    // as little as a short one, then moved by the exact rule where rounding
    // put it a pixel off.
    auto runEnd = [&](int u, int across) {
        if (slope == 0) return end;
        const double edge = slope > 0 ? across + 0.5 : across - 0.5;
        // Bounded before it is rounded, so that a flat line's far crossing
        // fits an int; the bounds are whole, so the result is the same.
        const double next = std::clamp(u0 - 0.5 + (edge + halfWidth - v0) / slope, u - 1.0, end + 1.0);
        int after = std::clamp(slope > 0 ? ceilToInt(next) : floorToInt(next) + 1, u + 1, end);
        while (after - 1 > u && acrossAt(after - 1) != across) --after;
        while (after < end && acrossAt(after) == across) ++after;
        return after;
    };
    for (int u = first; u < end;) {
        const int across = acrossAt(u);
        const int after = runEnd(u, across);
        rects.push_back(alongX ? PixelRect{u, across, after - u, widthPx}
                               : PixelRect{across, u, widthPx, after - u});
        u = after;
    }
}

}  // namespace zorvik
