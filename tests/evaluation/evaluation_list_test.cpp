/*
 * Tests how evaluationList turns a ten-row table into listed lines, votes and clipboard text, with
 * AXPX giving the order. Each line shows the value to three places, an arrow for a rising or
 * falling direction, the label and, given a nonzero price, the distance from the price in percent;
 * an empty value counts as 0. A row below the price casts a bull vote and one above a bear vote. A
 * rising direction casts a bull vote and a falling one a bear vote, so nine rows give at most 18.
 */
#include "evaluation/evaluation_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/index_security.h"
#include "evaluation/row_order.h"

namespace zorvik {
namespace {

// Rows 0..8 as a multi-period view leaves them, row 9 the current price.
EvaluationTable table(const std::array<std::optional<double>, 10>& values,
                      const std::array<std::optional<double>, 10>& directions) {
    static const char* const kLabels[10] = {"30分钟 主趋势", "30分钟 次趋势", "30分钟 MA60",  //
                                            "60分钟 主趋势", "60分钟 次趋势", "60分钟 MA60",  //
                                            "日线 主趋势",   "日线 次趋势",   "日线 MA60",    //
                                            "现价"};
    EvaluationTable t;
    // An empty array argument, as the AXPX test passes for directions, leaves that field empty on
    // every row.
    for (int r = 0; r < 10; ++r) t[r] = {values[r], directions[r], std::string(kLabels[r])};
    return t;
}

EvaluationList evaluate(const EvaluationTable& t) {
    return evaluationList(t, AXPX(t), kIndex);
}

TEST(AXPX, SortsByExchangeHighestFirstWithEmptyAsZero) {
    struct Case {
        const char* name;
        std::array<std::optional<double>, 10> values;
        RowOrder expected;
    };
    // The expected orders are those of an exchange sort: for each place in turn, every later row
    // strictly higher than the one there is swapped in. In the last case row 9 takes first place
    // and sends row 1 to the end, so rows 3 to 8 come before it.
    const std::vector<Case> cases = {
        {"ascending values reverse", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"already descending stays", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Rows a, b, c = 1, 1, 2 list as c, b, a: the exchange of a with c moves a behind b.
        {"equal values a, b before larger c",
         {1, 1, 2, -1, -1, -1, -1, -1, -1, -1},
         {2, 1, 0, 3, 4, 5, 6, 7, 8, 9}},
        {"empty value sorts as zero",
         {std::nullopt, 5, -1, 5, 5, 5, 5, 5, 5, 10},
         {9, 3, 4, 5, 6, 7, 8, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        EvaluationTable t = table(c.values, {});
        EXPECT_EQ(AXPX(t), c.expected) << c.name;
    }
}

TEST(EvaluationList, AllTrendsBelowARisingPriceGiveEighteenBullVotes) {
    EvaluationTable t =
        table({10.1, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7, 10.8, 10.9, 11}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0});
    EvaluationList list = evaluate(t);
    EXPECT_EQ(list.bullCount, 18);
    EXPECT_EQ(list.bearCount, 0);
    EXPECT_EQ(list.lines[0].row, 9);
    EXPECT_EQ(list.lines[0].text, "11.000 现价 0.00%");
    EXPECT_EQ(list.lines[0].color, (Rgb{255, 255, 255}));
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(list.lines[i].distancePercent.has_value());
        EXPECT_LT(*list.lines[i].distancePercent, 0) << "line " << i;
        EXPECT_EQ(list.lines[i].arrow, "↑");
    }
    // Distance is (value − price) / price × 100: (10.9 − 11) / 11 gives −0.91%.
    EXPECT_EQ(list.lines[1].text, "10.900↑ 日线 MA60 -0.91%");
}

TEST(EvaluationList, LineTextsColoursAndVotes) {
    struct Case {
        int row;  // the row under test; the others stay out of the vote
        std::optional<double> value;
        std::optional<double> direction;
        std::string text;
        Rgb color;
        int bulls;
        int bears;
    };
    // Worked: (10.52 − 10.651) / 10.651 is −1.23%, and an empty value read as 0 gives −100%.
    const std::vector<Case> cases = {
        // A rising main trend below the price: two bull votes.
        {0, 10.52, 1, "10.520↑ 30分钟 主趋势 -1.23%", {255, 255, 0}, 2, 0},
        // A trend equal to the price casts only its arrow's vote.
        {4, 10.651, -1, "10.651↓ 60分钟 次趋势 0.00%", {255, 0, 255}, 0, 1},
        // A flat trend above the price: one bear vote.
        {8, 11.2, 0, "11.200 日线 MA60 5.15%", {0, 128, 192}, 0, 1},
        // An empty value counts as 0: -100% and a bull vote.
        {2, std::nullopt, std::nullopt, "0.000 30分钟 MA60 -100.00%", {0, 128, 192}, 1, 0},
    };
    for (const Case& c : cases) {
        // Every other trend row equals the price and is flat, so it casts no vote.
        std::array<std::optional<double>, 10> values;
        values.fill(10.651);
        std::array<std::optional<double>, 10> directions;
        directions.fill(0);
        values[c.row] = c.value;
        directions[c.row] = c.direction;
        EvaluationList list = evaluate(table(values, directions));
        // Lines come in AXPX order, so the row under test is found by its row number.
        const EvaluationLine* line = nullptr;
        for (const EvaluationLine& l : list.lines) {
            if (l.row == c.row) line = &l;
        }
        ASSERT_NE(line, nullptr) << c.text;
        EXPECT_EQ(line->text, c.text) << c.text;
        EXPECT_EQ(line->color, c.color) << c.text;
        EXPECT_EQ(list.bullCount, c.bulls) << c.text;
        EXPECT_EQ(list.bearCount, c.bears) << c.text;
    }
}

TEST(EvaluationList, ClipboardHeadingEndsInLfCrAndEachLineInCr) {
    EvaluationTable t = table({10.52, 10, 9, 8, 7, 6, 5, 4, 3, 10.651}, {1, -1, 0, 0, 0, 0, 0, 0, 0, 0});
    EvaluationList list = evaluate(t);
    // The heading ends in LF then CR, each line in CR alone, and clipboard lines carry no
    // distance.
    std::string expected =
        "上证指数000001 多周期 多维度\u3000趋势测评\n\r"
        "10.651 现价\r"
        "10.520↑ 30分钟 主趋势\r"
        "10.000↓ 30分钟 次趋势\r"
        "9.000 30分钟 MA60\r"
        "8.000 60分钟 主趋势\r"
        "7.000 60分钟 次趋势\r"
        "6.000 60分钟 MA60\r"
        "5.000 日线 主趋势\r"
        "4.000 日线 次趋势\r"
        "3.000 日线 MA60\r";
    EXPECT_EQ(list.clipboardText, expected);
    // The caption is the heading line without its line ends.
    EXPECT_EQ(evaluationCaption(kIndex), "上证指数000001 多周期 多维度\u3000趋势测评");
}

TEST(EvaluationList, NoPriceMeansNoDistanceAndNoDistanceVotes) {
    // A zero price and an empty one behave alike: only the directions vote, one rise against two
    // falls.
    for (std::optional<double> price : {std::optional<double>(0.0), std::optional<double>()}) {
        EvaluationTable t = table({10.5, 9, 8, 7, 6, 5, 4, 3, 2, price}, {1, -1, -1, 0, 0, 0, 0, 0, 0, 0});
        EvaluationList list = evaluate(t);
        EXPECT_EQ(list.bullCount, 1);
        EXPECT_EQ(list.bearCount, 2);
        for (const EvaluationLine& line : list.lines) {
            EXPECT_FALSE(line.distancePercent.has_value());
            EXPECT_EQ(line.text, line.clipboardLine);
        }
        EXPECT_EQ(list.lines[0].text, "10.500↑ 30分钟 主趋势");
        // The price row, read as 0, sorts last, below the lowest trend of 2.
        EXPECT_EQ(list.lines[9].text, "0.000 现价");
    }
}

}  // namespace
}  // namespace zorvik
