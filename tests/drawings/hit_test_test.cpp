#include "drawings/hit_test.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "drawings/magnet.h"

namespace zorvik {
namespace {

// 4 device pixels at 15 twips a pixel.
constexpr double kHitTolerance = 60;
// 8 device pixels.
constexpr double kMagnetTolerance = 120;

struct HitCase {
    const char* what;
    Point pointer;
    std::optional<DrawingHit> hit;
};

// On the fixture panel: a segment from (190, 100) to (390, 300), a level at
// y = 500 set at x = 290 and, drawn last, a one-character note at (790, 700)
// whose box runs to x = 990 and down to y = 460.
TEST(HitTest, PointersAroundThreeDrawings) {
    const PlotMapping panel = fixturePanel(tenDays());
    const std::vector<DrawingShape> shapes = {
        drawingShape(drawingOf(DrawingKind::Segment,
                               {{at(2025, 1, 2), 11, std::nullopt}, {at(2025, 1, 4), 13, std::nullopt}}),
                     panel),
        drawingShape(drawingOf(DrawingKind::Level, {{at(2025, 1, 3), 15, std::nullopt}}), panel),
        drawingShape(drawingOf(DrawingKind::Text, {{at(2025, 1, 8), 17, std::nullopt}}, "顶"), panel),
    };
    const std::vector<HitCase> cases = {
        {"on the segment", {290, 200}, DrawingHit{0, -1}},
        {"35 twips off the segment", {290, 250}, DrawingHit{0, -1}},
        {"71 twips off the segment", {290, 300}, std::nullopt},
        {"near its first point", {200, 110}, DrawingHit{0, 0}},
        {"on its second point", {390, 300}, DrawingHit{0, 1}},
        {"85 twips past its end", {450, 360}, std::nullopt},
        {"on the level far from its point", {20, 540}, DrawingHit{1, -1}},
        {"61 twips below the level", {20, 439}, std::nullopt},
        {"near the level's point", {300, 480}, DrawingHit{1, 0}},
        {"inside the note's box", {850, 600}, DrawingHit{2, -1}},
        {"right of the note's box", {1000, 650}, std::nullopt},
        {"far from everything", {900, 50}, std::nullopt},
    };
    for (const HitCase& c : cases) EXPECT_EQ(hitDrawings(shapes, c.pointer, kHitTolerance), c.hit) << c.what;
}

TEST(HitTest, TheDrawingOnTopWinsWhereTwoCross) {
    const PlotMapping panel = fixturePanel(tenDays());
    const auto level = [&](double price) {
        return drawingShape(drawingOf(DrawingKind::Level, {{at(2025, 1, 9), price, std::nullopt}}), panel);
    };
    EXPECT_EQ(hitDrawings({level(15), level(15.2)}, {100, 510}, kHitTolerance), (DrawingHit{1, -1}));
    EXPECT_EQ(hitDrawings({level(15.2), level(15)}, {100, 510}, kHitTolerance), (DrawingHit{1, -1}));
}

struct MagnetCase {
    double pointerY;
    std::optional<double> price;
};

// A bar opening 12, high 14, low 11, closing 13 stands at y 200, 400, 100
// and 300 on the fixture panel.
TEST(Magnet, SnapsToTheNearestPriceOfTheBarWithinEightPixels) {
    TrendRow bar;
    bar.date = at(2025, 1, 3);
    bar.open = 12;
    bar.high = 14;
    bar.low = 11;
    bar.close = 13;
    const PanelScaleRow scale{20.0, 10.0, 1000.0};
    const std::vector<MagnetCase> cases = {
        {390, 14},
        {410, 14},
        {210, 12},
        {95, 11},
        {305, 13},
        // Half way between the open and the close: the open, listed first.
        {250, 12},
        {160, 12},
        // 130 twips (8.7 pixels) beyond the low or the high: no snap.
        {-30, std::nullopt},
        {530, std::nullopt},
        {520, 14},
        {-20, 11},
    };
    for (const MagnetCase& c : cases) {
        const auto snapped = magnetPoint(bar, c.pointerY, scale, kMagnetTolerance);
        ASSERT_EQ(snapped.has_value(), c.price.has_value()) << c.pointerY;
        if (!snapped) continue;
        EXPECT_EQ(snapped->price, *c.price) << c.pointerY;
        EXPECT_EQ(snapped->time, at(2025, 1, 3)) << c.pointerY;
    }
    TrendRow undated = bar;
    undated.date.reset();
    EXPECT_EQ(magnetPoint(undated, 400, scale, kMagnetTolerance), std::nullopt);
    EXPECT_EQ(magnetPoint(bar, 400, {20.0, 20.0, 1000.0}, kMagnetTolerance), std::nullopt);
}

}  // namespace
}  // namespace zorvik
