#include "drawings/drawing_shape.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "drawings/drawing_kind.h"

namespace zorvik {
namespace {

struct ShapeCase {
    Drawing drawing;
    std::vector<LinePiece> lines;
    std::vector<ShapeLabel> labels;
};

// Every tool on the fixture panel: day d of January 2025 at x = 100 d - 10,
// price p at y = 100 (p - 10); the plot runs from (0, 0) to (1000, 1000).
TEST(DrawingShape, EveryToolOnTheFixturePanel) {
    const PlotMapping panel = fixturePanel(tenDays());
    const DrawingPoint low{at(2025, 1, 2), 11, std::nullopt};
    const DrawingPoint high{at(2025, 1, 4), 13, std::nullopt};
    const std::vector<ShapeCase> cases = {
        {drawingOf(DrawingKind::Segment, {low, high}), {{{190, 100}, {390, 300}}}, {}},
        // A ray runs on through its second point to the plot's right edge.
        {drawingOf(DrawingKind::Ray, {low, high}), {{{190, 100}, {1000, 910}}}, {}},
        // A line runs both ways to the plot's edges: the bottom, then the right edge.
        {drawingOf(DrawingKind::Line, {low, high}), {{{90, 0}, {1000, 910}}}, {}},
        {drawingOf(DrawingKind::Level, {{at(2025, 1, 5), 15, std::nullopt}}),
         {{{0, 500}, {1000, 500}}},
         {{{1060, 600}, "15.00"}}},
        {drawingOf(DrawingKind::Vertical, {{at(2025, 1, 5), 15, std::nullopt}}),
         {{{490, 0}, {490, 1000}}},
         {}},
        // The parallel passes through the third point, 100 below the line;
        // its left end is cut at the plot's bottom.
        {drawingOf(DrawingKind::Channel, {low, high, {at(2025, 1, 3), 11, std::nullopt}}),
         {{{190, 100}, {390, 300}}, {{190, 0}, {390, 200}}},
         {}},
        {drawingOf(DrawingKind::Rectangle, {low, high}),
         {{{190, 100}, {390, 100}},
          {{390, 100}, {390, 300}},
          {{390, 300}, {190, 300}},
          {{190, 300}, {190, 100}}},
         {}},
        {drawingOf(DrawingKind::Text, {{at(2025, 1, 3), 12, std::nullopt}}, "支撑"),
         {},
         {{{290, 200}, "支撑"}}},
        // A segment above the plot shows nothing.
        {drawingOf(DrawingKind::Segment,
                   {{at(2025, 1, 2), 21, std::nullopt}, {at(2025, 1, 4), 25, std::nullopt}}),
         {},
         {}},
        // A ray pointing down to the left ends at the plot's bottom edge.
        {drawingOf(DrawingKind::Ray, {high, low}), {{{390, 300}, {90, 0}}}, {}},
    };
    for (const ShapeCase& c : cases) {
        const std::string what(kindName(c.drawing.kind));
        const DrawingShape shape = drawingShape(c.drawing, panel);
        ASSERT_EQ(shape.lines.size(), c.lines.size()) << what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            expectNear(shape.lines[i].from, c.lines[i].from, what);
            expectNear(shape.lines[i].to, c.lines[i].to, what);
        }
        EXPECT_EQ(shape.labels, c.labels) << what;
    }
}

TEST(DrawingShape, FibonacciLevelsAndTheirLines) {
    const Drawing fibonacci = drawingOf(
        DrawingKind::Fibonacci, {{at(2025, 1, 2), 12, std::nullopt}, {at(2025, 1, 6), 16, std::nullopt}});
    // 0 at the swing's end (16), 1 at its start (12).
    const std::vector<std::pair<double, double>> expected = {{0, 16},   {0.236, 15.056}, {0.382, 14.472},
                                                             {0.5, 14}, {0.618, 13.528}, {1, 12}};
    const auto levels = fibonacciLevels(fibonacci);
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(levels[i].first, expected[i].first);
        EXPECT_NEAR(levels[i].second, expected[i].second, 1e-12) << i;
    }
    const DrawingShape shape = drawingShape(fibonacci, fixturePanel(tenDays()));
    const double heights[] = {600, 505.6, 447.2, 400, 352.8, 200};
    const char* labels[] = {"0.000 16.00", "0.236 15.06", "0.382 14.47",
                            "0.500 14.00", "0.618 13.53", "1.000 12.00"};
    ASSERT_EQ(shape.lines.size(), 6u);
    ASSERT_EQ(shape.labels.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        expectNear(shape.lines[i].from, {190, heights[i]}, labels[i]);
        expectNear(shape.lines[i].to, {590, heights[i]}, labels[i]);
        EXPECT_EQ(shape.labels[i].text, labels[i]);
    }
}

TEST(DrawingShape, HandlesStandOnThePointsAndANoteHasABox) {
    const PlotMapping panel = fixturePanel(tenDays());
    const DrawingShape note =
        drawingShape(drawingOf(DrawingKind::Text, {{at(2025, 1, 3), 12, std::nullopt}}, "支撑"), panel);
    ASSERT_EQ(note.handles.size(), 1u);
    expectNear(note.handles[0], {290, 200}, "note");
    // Two characters of 10 points: 400 twips across, 240 down from the point.
    ASSERT_TRUE(note.textBox);
    EXPECT_EQ(*note.textBox, (PlotRect{290, -40, 690, 200}));
    // A point the panel cannot place (no stamps) leaves no shape.
    const PlotMapping empty{TimeAxis({}, 0, {}), 100, {20.0, 10.0, 1000.0}, 1000};
    const Drawing segment = drawingOf(
        DrawingKind::Segment, {{at(2025, 1, 2), 11, std::nullopt}, {at(2025, 1, 4), 13, std::nullopt}});
    EXPECT_EQ(drawingShape(segment, empty), DrawingShape{});
}

// A vertical needs only its moment: on an indicator panel, whose scale is
// far from its price, it still runs across the whole plot at its x.
TEST(DrawingShape, AVerticalStandsOnAPanelWithoutItsPrice) {
    PlotMapping indicator = fixturePanel(tenDays());
    indicator.scale = {2.0, -2.0, 1000.0};
    const DrawingShape shape =
        drawingShape(drawingOf(DrawingKind::Vertical, {{at(2025, 1, 5), 15, std::nullopt}}), indicator);
    ASSERT_EQ(shape.lines.size(), 1u);
    EXPECT_EQ(shape.lines[0], (LinePiece{{490, 0}, {490, 1000}}));
}

}  // namespace
}  // namespace zorvik
