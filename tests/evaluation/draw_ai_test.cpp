/*
 * Runs DRAW_AI on a RecordingSurface and checks the calls it records: a clear, a heading, ten
 * value lines in the order AXPX gives, then a vote bar of a red and a green rectangle with a label
 * under each. Positions are twips from the top-left, so the expected points are the layout itself.
 * The line texts and colours must match the EvaluationList that DRAW_AI returns.
 */
#include "evaluation/draw_ai.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/recording_surface.h"
#include "evaluation/index_security.h"

namespace zorvik {
namespace {

EvaluationTable risingBelowPrice() {
    EvaluationTable t;
    // Nine rising rows below the price of 11 each cast two bull votes, which is the full 18.
    for (int r = 0; r < 9; ++r) t[r] = {10.0 + r * 0.1, 1.0, "日线 主趋势"};
    t[9] = {11.0, 0.0, "现价"};
    return t;
}

TEST(DRAW_AI, DrawsHeadingLinesBarAndLabelsInTwipsFromTheTop) {
    EvaluationTable t = risingBelowPrice();
    RecordingSurface surface(kEvaluationWidthTwips, kEvaluationHeightTwips);
    EvaluationList list = DRAW_AI(surface, t, AXPX(t), kIndex);

    std::vector<DrawKind> kinds;
    for (const DrawCall& call : surface.calls()) kinds.push_back(call.kind);
    std::vector<DrawKind> expectedKinds = {DrawKind::Clear};
    // Eleven texts: the heading, then one for each row.
    expectedKinds.insert(expectedKinds.end(), 11, DrawKind::Text);
    expectedKinds.insert(expectedKinds.end(),
                         {DrawKind::Rect, DrawKind::Rect, DrawKind::Text, DrawKind::Text});
    ASSERT_EQ(kinds, expectedKinds);  // no user scale: twips from the top-left
    EXPECT_EQ(surface.calls()[0].color, (Rgb{40, 40, 40}));

    std::vector<DrawCall> texts = surface.textCalls();
    EXPECT_EQ(texts[0].points[0], (Point{200, 50}));
    EXPECT_EQ(texts[0].text, "价格 方向\u3000周期\u3000维度\u3000现价幅度");
    EXPECT_EQ(texts[0].color, (Rgb{255, 255, 255}));
    for (int i = 0; i < 10; ++i) {
        const DrawCall& line = texts[1 + i];
        // Lines start at y = 450 and step 350 twips, so the tenth sits at 3600.
        EXPECT_EQ(line.points[0], (Point{150, 450.0 + 350.0 * i})) << "line " << i;
        EXPECT_EQ(line.text, list.lines[i].text);
        EXPECT_EQ(line.color, list.lines[i].color);
    }
    // The price row lists first because 11 is the highest value.
    EXPECT_EQ(texts[1].text, "11.000 现价 0.00%");
    for (const DrawCall& text : texts) {
        EXPECT_TRUE(text.bold);
        EXPECT_EQ(text.size, kEvaluationTextPoints);
    }

    // 18 bull votes: red covers the bar, green has no width.
    std::vector<DrawCall> rects = surface.callsOf(DrawKind::Rect);
    EXPECT_EQ(rects[0].points, (std::vector<Point>{{50, 3950}, {3600, 4300}}));
    EXPECT_EQ(rects[0].color, (Rgb{255, 0, 0}));
    // The boundary sits at 3600, so the green rectangle runs from 3600 to 3600.
    EXPECT_EQ(rects[1].points, (std::vector<Point>{{3600, 3950}, {3600, 4300}}));
    EXPECT_EQ(rects[1].color, (Rgb{0, 255, 0}));

    EXPECT_EQ(texts[11].points[0], (Point{150, 4350}));
    EXPECT_EQ(texts[11].text, "多方18");
    EXPECT_EQ(texts[12].points[0], (Point{3600, 4350}));
    EXPECT_EQ(texts[12].text, "空方 0");
}

TEST(DRAW_AI, VoteBoundaryFollowsTheBullShare) {
    // Six bull votes of 18: the boundary lies at a third of 3600 twips.
    EvaluationTable t;
    // Every row equals the price and is flat, so it casts no vote until changed below.
    for (int r = 0; r < 9; ++r) t[r] = {10.0, 0.0, "x"};
    t[9] = {10.0, 0.0, "现价"};
    for (int r = 0; r < 6; ++r) t[r].direction = 1.0;
    t[6] = {11.0, -1.0, "x"};  // above the price and falling: two bear votes
    RecordingSurface surface(kEvaluationWidthTwips, kEvaluationHeightTwips);
    EvaluationList list = DRAW_AI(surface, t, AXPX(t), kIndex);
    EXPECT_EQ(list.bullCount, 6);
    EXPECT_EQ(list.bearCount, 2);
    std::vector<DrawCall> rects = surface.callsOf(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    // The boundary is 3600 × bulls / 18, not a share of the votes cast: 6 bulls and 2 bears give
    // 1200, not 2700.
    EXPECT_DOUBLE_EQ(rects[0].points[1].x, 1200);
    EXPECT_DOUBLE_EQ(rects[1].points[0].x, 1200);
    DrawCall bearLabel = surface.textCalls().back();
    EXPECT_DOUBLE_EQ(bearLabel.points[0].x, 1200);
    EXPECT_EQ(bearLabel.points[0].y, 4350);
    EXPECT_EQ(bearLabel.text, "空方 2");
}

}  // namespace
}  // namespace zorvik
