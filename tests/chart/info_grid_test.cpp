#include "chart/info_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

InfoLineWidth head(double text) {
    return {0, text, true};
}

InfoLineWidth field(double label, double text) {
    return {label, text, false};
}

// A date 100 wide and seven fields, measured; the columns keep a gap of 8.
const std::vector<InfoLineWidth> kPriceLines{head(100),     field(20, 30), field(25, 40), field(10, 50),
                                             field(30, 20), field(20, 20), field(15, 60), field(40, 10)};

TEST(InfoGrid, EachColumnIsAsWideAsItsWidestTextsAndAGapSeparatesThem) {
    struct Case {
        const char* name;
        std::vector<InfoLineWidth> lines;
        InfoGrid grid;
        double width;
        int headRows;
        int rows;
        int perColumn;
        std::vector<double> columnLeft;
        std::vector<double> columnWidth;
    };
    const Case cases[] = {
        // The widest label (40) + 8 + the widest value (60) = 108, as wide as the box.
        {"one column under the date", kPriceLines, {1, false}, 108, 1, 8, 7, {0}, {108}},
        {"one column narrower than the date",
         {head(100), field(20, 30)},
         {1, false},
         100,
         1,
         2,
         1,
         {0},
         {100}},
        // Fields 1-3: 25 + 8 + 50; 4-6: 30 + 8 + 60; 7: 40 + 8 + 10; a gap of 8 between columns.
        {"three columns under the date", kPriceLines, {3, false}, 255, 1, 4, 3, {0, 91, 197}, {83, 98, 58}},
        // The date and fields 1-2: the date's 120; 3-5: 30 + 8 + 50; 6-7: 40 + 8 + 60.
        {"three columns, the date the first cell",
         {head(120), field(20, 30), field(25, 40), field(10, 50), field(30, 20), field(20, 20), field(15, 60),
          field(40, 10)},
         {3, true},
         332,
         0,
         3,
         3,
         {0, 128, 224},
         {120, 88, 108}},
        // Two fields in three columns: the third column stays empty and takes no room.
        {"more columns than fields",
         {field(10, 10), field(20, 20)},
         {3, false},
         84,
         0,
         1,
         1,
         {0, 36, 92},
         {28, 48, 0}},
    };
    for (const Case& c : cases) {
        const InfoGridLayout layout = layoutInfoGrid(c.lines, c.grid, 8);
        EXPECT_EQ(layout.width, c.width) << c.name;
        EXPECT_EQ(layout.headRows, c.headRows) << c.name;
        EXPECT_EQ(layout.rows, c.rows) << c.name;
        EXPECT_EQ(layout.perColumn, c.perColumn) << c.name;
        EXPECT_EQ(layout.columnLeft, c.columnLeft) << c.name;
        EXPECT_EQ(layout.columnWidth, c.columnWidth) << c.name;
    }
}

}  // namespace
}  // namespace zorvik
