#include "chart/line_pixels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace zorvik {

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
    EXPECT_EQ(pixelsOf({8, 5}, {2, 5}, 1), (Rects{{2, 5, 6, 1}}));
}

TEST(LinePixels, TwoPixelLineStraddlesItsCoordinate) {
    EXPECT_EQ(pixelsOf({2, 5}, {8, 5}, 2), (Rects{{2, 4, 6, 2}}));
    EXPECT_EQ(pixelsOf({7, 0}, {7, 20}, 2), (Rects{{6, 0, 2, 20}}));
}

TEST(LinePixels, VerticalLineDrawnUpwardsIsOneRectangle) {
    EXPECT_EQ(pixelsOf({3, 10}, {3, 4}, 1), (Rects{{3, 4, 1, 6}}));
}

TEST(LinePixels, FractionalEndsRoundToTheNearestPixelEdge) {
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

TEST(LinePixels, AppendsToWhatIsThere) {
    std::vector<PixelRect> rects{{1, 2, 3, 4}};
    appendLinePixels({0, 0}, {2, 0}, 1, 10, 10, rects);
    EXPECT_EQ(rects, (Rects{{1, 2, 3, 4}, {0, 0, 2, 1}}));
}

}  // namespace
}  // namespace zorvik
