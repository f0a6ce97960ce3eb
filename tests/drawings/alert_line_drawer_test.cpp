#include "drawings/alert_line_drawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/chart_palette.h"
#include "chart/recording_surface.h"
#include "drawing_fixtures.h"

namespace zorvik {
namespace {

// The fixture panel puts price p at y = 100 (p - 10) on a plot 1000 x 1000.
TEST(AlertLines, DashedAcrossThePlotWithThePriceInTheReadoutColumn) {
    const PlotMapping panel = fixturePanel(tenDays());
    RecordingSurface surface(3000, 2000);
    const std::vector<AlertLevel> levels{{1, 12.5, true}, {2, 17.256, false}};
    drawAlertLines(surface, levels, panel);

    const std::vector<DrawCall> lines = surface.callsOf(DrawKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 250}, {1000, 250}}));
    EXPECT_EQ(lines[0].style, LineStyle::Dashed);
    EXPECT_EQ(lines[0].color, kArmedAlertColor);
    EXPECT_NEAR(lines[1].points[0].y, 725.6, 1e-9);
    EXPECT_EQ(lines[1].color, kWaitingAlertColor);

    const std::vector<DrawCall> texts = surface.textCalls();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "12.50");
    EXPECT_EQ(texts[1].text, "17.26");
    // The label stands right of the plot, its middle on the line.
    EXPECT_GT(texts[0].points[0].x, 1000);
    EXPECT_LT(texts[0].points[0].x, 1200);
    EXPECT_NEAR(texts[0].points[0].y - texts[0].size * 10, 250, 1e-9);
    // Each label on a patch of the background as wide as the label (the
    // recording surface measures 100 twips a character at 10 points), drawn before it.
    const std::vector<DrawCall> patches = surface.rectsOf(palette::background);
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].points, (std::vector<Point>{texts[0].points[0], {texts[0].points[0].x + 500, 150}}));
    EXPECT_EQ(surface.calls()[1].kind, DrawKind::Rect);
    EXPECT_EQ(surface.calls()[2].kind, DrawKind::Text);
}

TEST(AlertLines, LevelsOutsideTheScaleOrWithoutOneShowNothing) {
    const std::vector<AlertLevel> outside{{1, 9.99, true}, {2, 20.01, true}};
    RecordingSurface surface(3000, 2000);
    drawAlertLines(surface, outside, fixturePanel(tenDays()));
    EXPECT_TRUE(surface.calls().empty());

    // A panel whose scale has no range maps no price.
    const PlotMapping flat{TimeAxis(tenDays(), 0, {}), 100, {10.0, 10.0, 1000.0}, 1000};
    drawAlertLines(surface, std::vector<AlertLevel>{{3, 10, true}}, flat);
    EXPECT_TRUE(surface.calls().empty());
}

TEST(AlertLines, ThePointerFindsTheNearestLineWithinTheTolerance) {
    const PlotMapping panel = fixturePanel(tenDays());
    const std::vector<AlertLevel> levels{{1, 12, true}, {2, 12.6, true}, {3, 25, true}};
    struct Case {
        double y;
        std::optional<std::int64_t> id;
    };
    // Lines at 200 and 260; level 3 lies above the plot and is never found.
    for (const Case& c : {Case{200, 1}, Case{225, 1}, Case{235, 2}, Case{289, 2}, Case{291, std::nullopt},
                          Case{169, std::nullopt}, Case{1000, std::nullopt}}) {
        const std::optional<AlertLevel> found = alertLineAt(levels, panel, c.y, 30);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << "y = " << c.y;
    }
}

}  // namespace
}  // namespace zorvik
