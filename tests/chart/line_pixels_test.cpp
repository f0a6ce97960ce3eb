/*
 * Tests appendLinePixels, which turns a line of a given pixel width between two points into the
 * pixel rectangles it covers inside a clip area and appends them to a vector. Hand-made cases fix
 * how ends are rounded, how two-pixel lines straddle their coordinate, and how sloped lines split
 * into runs. steppedPixels restates the rule one pixel at a time, and 20000 random lines must give
 * the same rectangles both ways.
 */
#include "chart/line_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

namespace zorvik {

// This is declared in zorvik, beside PixelRect, so gtest finds it by argument-dependent lookup
// when it prints a mismatch.
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

std::vector<PixelRect> pixelsOf(Point from, Point to, int widthPx, int clipWidth = 100,
                                int clipHeight = 100) {
    std::vector<PixelRect> rects;
    appendLinePixels(from, to, widthPx, clipWidth, clipHeight, rects);
    return rects;
}

using Rects = std::vector<PixelRect>;

TEST(LinePixels, HorizontalLineIsOneRectangleOnThePixelsBelowAndRightOfIt) {
    EXPECT_EQ(pixelsOf({2, 5}, {8, 5}, 1), (Rects{{2, 5, 6, 1}}));
    // Drawing from right to left gives the same rectangle.
    EXPECT_EQ(pixelsOf({8, 5}, {2, 5}, 1), (Rects{{2, 5, 6, 1}}));
}

TEST(LinePixels, TwoPixelLineStraddlesItsCoordinate) {
    // A width of 2 starts one pixel above or left of the coordinate: y 5 covers rows 4 and 5, and
    // x 7 covers columns 6 and 7.
    EXPECT_EQ(pixelsOf({2, 5}, {8, 5}, 2), (Rects{{2, 4, 6, 2}}));
    EXPECT_EQ(pixelsOf({7, 0}, {7, 20}, 2), (Rects{{6, 0, 2, 20}}));
}

TEST(LinePixels, VerticalLineDrawnUpwardsIsOneRectangle) {
    EXPECT_EQ(pixelsOf({3, 10}, {3, 4}, 1), (Rects{{3, 4, 1, 6}}));
}

TEST(LinePixels, FractionalEndsRoundToTheNearestPixelEdge) {
    // Ends of 2.5 and 4.5 round to 3 and 5, and y 5.5 minus a half width of 1, rounded, gives 5.
    EXPECT_EQ(pixelsOf({2.5, 5.5}, {4.5, 5.5}, 2), (Rects{{3, 5, 2, 2}}));
}

TEST(LinePixels, DiagonalLineStepsOnePixelPerColumn) {
    EXPECT_EQ(pixelsOf({0, 0}, {4, 4}, 1), (Rects{{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}, {3, 3, 1, 1}}));
}

TEST(LinePixels, GentleSlopeMakesOneRectanglePerStep) {
    // The line passes the middles of columns 0..3 at 0.25, 0.75, 1.25 and 1.75.
    EXPECT_EQ(pixelsOf({0, 0}, {4, 2}, 2), (Rects{{0, -1, 1, 2}, {1, 0, 2, 2}, {3, 1, 1, 2}}));
}

TEST(LinePixels, SteepLineRunsAlongTheRows) {
    // It passes the middles of rows 0..3 at 10.25, 10.75, 11.25 and 11.75.
    EXPECT_EQ(pixelsOf({10, 0}, {12, 4}, 1), (Rects{{10, 0, 1, 2}, {11, 2, 1, 2}}));
}

TEST(LinePixels, OnlyThePictureAlongTheLineIsListed) {
    EXPECT_EQ(pixelsOf({-100000, 1}, {100000, 1}, 1, 10, 5), (Rects{{0, 1, 10, 1}}));
    EXPECT_EQ(pixelsOf({3, -100000}, {3, 100000}, 1, 10, 5), (Rects{{3, 0, 1, 5}}));
    EXPECT_TRUE(pixelsOf({20, 1}, {30, 1}, 1, 10, 5).empty());
}

TEST(LinePixels, PointOrZeroWidthCoversNothing) {
    EXPECT_TRUE(pixelsOf({4, 4}, {4, 4}, 2).empty());
    EXPECT_TRUE(pixelsOf({0, 4}, {9, 4}, 0).empty());
}

// The rule stepped pixel by pixel along the longer axis, with the library's
// rounding: the rectangles are the runs of pixels with the same span across.
Rects steppedPixels(Point from, Point to, int widthPx, int clipWidth, int clipHeight) {
    // Steps along the longer axis, and a tie counts as along x.
    const bool alongX = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    double u0 = alongX ? from.x : from.y, v0 = alongX ? from.y : from.x;
    double u1 = alongX ? to.x : to.y, v1 = alongX ? to.y : to.x;
    if (u1 < u0) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    Rects rects;
    // A line with no length along that axis, or with a width below 1, covers nothing.
    if (u1 == u0 || widthPx < 1) return rects;
    const double slope = (v1 - v0) / (u1 - u0);
    const int first = std::max(static_cast<int>(std::floor(u0 + 0.5)), 0);
    // Steps run from the rounded start up to, but not including, the rounded end, and stay between
    // 0 and the clip size on that axis.
    const int end = std::min(static_cast<int>(std::floor(u1 + 0.5)), alongX ? clipWidth : clipHeight);
    for (int u = first; u < end; ++u) {
        // For example, for (0,0) to (4,2) with width 2, the line at the middles 0.5 to 3.5 lies at
        // 0.25, 0.75, 1.25 and 1.75. Minus 1 and floored after adding 0.5, that gives -1, 0, 0 and
        // 1, so the runs are {0,-1,1,2}, {1,0,2,2} and {3,1,1,2}.
        const int across = static_cast<int>(std::floor(v0 + (u + 0.5 - u0) * slope - widthPx / 2.0 + 0.5));
        PixelRect* last = rects.empty() ? nullptr : &rects.back();
        // A pixel joins the last rectangle only when it has the same cross position and sits
        // directly after it; otherwise a new one-pixel rectangle starts.
        if (last && alongX && last->y == across && last->x + last->width == u) {
            ++last->width;
        } else if (last && !alongX && last->x == across && last->y + last->height == u) {
            ++last->height;
        } else {
            rects.push_back(alongX ? PixelRect{u, across, 1, widthPx} : PixelRect{across, u, widthPx, 1});
        }
    }
    return rects;
}

TEST(LinePixels, EveryLineCoversWhatSteppingPixelByPixelCovers) {
    // Fixed seed: ends on and off the picture, negative ones among them
    // (where truncating is not rounding down), all slopes from flat (a far
    // crossing) to steep, widths 1 to 3.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> coordinate(-300, 1300);
    std::uniform_real_distribution<double> small(-1e-6, 1e-6);
    std::uniform_int_distribution<int> width(1, 3);
    for (int i = 0; i < 20000; ++i) {
        Point from{coordinate(random), coordinate(random)};
        Point to{coordinate(random), coordinate(random)};
        // Every fourth line is nearly flat and the next one nearly upright, so the slope is
        // extreme but still finite.
        if (i % 4 == 0) to.y = from.y + small(random);  // all but flat
        if (i % 4 == 1) to.x = from.x + small(random);  // all but upright
        const int w = width(random);
        // ASSERT stops at the first mismatch, so one bad line is reported instead of thousands.
        ASSERT_EQ(pixelsOf(from, to, w, 1000, 700), steppedPixels(from, to, w, 1000, 700))
            << "from " << from.x << "," << from.y << " to " << to.x << "," << to.y << " width " << w;
    }
}

TEST(LinePixels, AppendsToWhatIsThere) {
    std::vector<PixelRect> rects{{1, 2, 3, 4}};
    appendLinePixels({0, 0}, {2, 0}, 1, 10, 10, rects);
    // The new rectangle follows the one already in the vector, which stays as it was.
    EXPECT_EQ(rects, (Rects{{1, 2, 3, 4}, {0, 0, 2, 1}}));
}

}  // namespace
}  // namespace zorvik
