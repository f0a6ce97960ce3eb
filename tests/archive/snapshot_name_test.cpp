/*
 * Checks the functions that name chart snapshot files and read those names back. DateKey turns a
 * date into an unpadded year-month-day key. snapshotFileName joins the security's name, code,
 * period label and the date key of the newest bar with underscores, then adds an "_.png" tail.
 * fileNameParts splits such a name back into pieces, and listEntry and pictureCaption reassemble
 * those pieces. Every expectation is an exact string, so any change to the separators or to the
 * character replacement shows up at once.
 */
#include "archive/snapshot_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/date_key.h"

namespace zorvik {
namespace {

// The fields are the code, the prefixed symbol and the display name, in the order the replacement
// test builds them; the expected file names put the name before the code.
const CurrentSecurity kIndex{"000001", "sh000001", "上证指数"};

// The first row's fixed date never appears in a name, because the expected names carry only the
// date of the last row.
BarTable barsEndingOn(DateTime newest) {
    BarTable bars;
    bars.rows.push_back({DateTime{2020, 1, 2}, 1, 1, 1, 1, 1});
    bars.rows.push_back({newest, 1, 1, 1, 1, 1});
    return bars;
}

TEST(DateKey, WritesYearMonthDayWithoutLeadingZeros) {
    struct Case {
        DateTime date;
        const char* key;
    };
    const std::vector<Case> cases = {
        {{2025, 3, 7}, "2025-3-7"},
        {{2025, 12, 31}, "2025-12-31"},
        {{2025, 3, 7, 14, 30, 0}, "2025-3-7"},
        {{2024, 10, 1}, "2024-10-1"},
    };
    // The time of day is dropped, so the 14:30 case gives the same key as a bare date; month and
    // day are never padded, so October 1 gives "10-1".
    for (const Case& c : cases) EXPECT_EQ(DateKey(c.date), c.key);
}

TEST(SnapshotFileName, NamesTheSecurityPeriodAndNewestBar) {
    // After the 30/60-minute/day view the last panel loaded is the day panel.
    EXPECT_EQ(snapshotFileName(kIndex, "日线", barsEndingOn({2025, 3, 7, 15, 0, 0})),
              "上证指数_000001_日线_2025-3-7_.png");
    // After the day/week/month view it is the month panel.
    EXPECT_EQ(snapshotFileName(kIndex, "月线", barsEndingOn({2025, 2, 28})),
              "上证指数_000001_月线_2025-2-28_.png");
    // This overload takes the newest date directly instead of a table and builds the same name.
    EXPECT_EQ(snapshotFileName(kIndex, "日线", std::optional<DateTime>(DateTime{2025, 12, 31})),
              "上证指数_000001_日线_2025-12-31_.png");
    // An index without a code keeps its empty part.
    EXPECT_EQ(snapshotFileName({"", "sh000300", "沪深300"}, "日线", barsEndingOn({2025, 3, 7})),
              "沪深300__日线_2025-3-7_.png");
}

TEST(SnapshotFileName, WithoutBarsIsOnlyTheTail) {
    // With no newest date, everything before the tail is dropped, including the security name, the
    // code and the label.
    EXPECT_EQ(snapshotFileName(kIndex, "日线", BarTable{}), "_.png");
    EXPECT_EQ(snapshotFileName(kIndex, "日线", std::optional<DateTime>()), "_.png");
}

// Each refused character becomes '-', while dots, spaces and underscores stay; for example
// "../etc" becomes "..-etc". The code and the label are cleaned the same way as the name, so
// "00/01" becomes "00-01".
TEST(SnapshotFileName, ReplacesCharactersRefusedInFileNames) {
    struct Case {
        std::string name;
        std::string code;
        std::string label;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"../etc", "000001", "日线", "..-etc_000001_日线_2025-3-7_.png"},
        {"a/b", "000001", "日线", "a-b_000001_日线_2025-3-7_.png"},
        {"a\\b:c*d?e\"f<g>h|i", "000001", "日线", "a-b-c-d-e-f-g-h-i_000001_日线_2025-3-7_.png"},
        {std::string("a\tb\nc\x7f") + "d", "000001", "日线", "a-b-c-d_000001_日线_2025-3-7_.png"},
        {"A B_C", "00/01", "日/线", "A B_C_00-01_日-线_2025-3-7_.png"},
    };
    for (const Case& c : cases) {
        std::string name =
            snapshotFileName({c.code, "sh" + c.code, c.name}, c.label, barsEndingOn({2025, 3, 7}));
        EXPECT_EQ(name, c.expected);
        // Whatever the case, no '/' may be left in the name, so it cannot reach into another
        // folder.
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
}

// The pieces are cut at both '_' and ' '. listEntry joins pieces 0, 2 and 3 with spaces, and
// pictureCaption joins pieces 0 to 3. In the first case the pieces are the name, "000001", the
// label, "2025-3-7" and ".png".
TEST(FileNameParts, CutsAtUnderscoresAndBlanks) {
    struct Case {
        const char* fileName;
        const char* entry;
        const char* caption;
        const char* part4;
    };
    const std::vector<Case> cases = {
        {"上证指数_000001_日线_2025-3-7_.png", "上证指数 日线 2025-3-7", "上证指数 000001 日线 2025-3-7",
         ".png"},
        {"深证成指_399001_月线_2025-2-28_.png", "深证成指 月线 2025-2-28", "深证成指 399001 月线 2025-2-28",
         ".png"},
        // A blank in the name shifts every later part.
        {"A B_000001_日线_2025-3-7_.png", "A 000001 日线", "A B 000001 日线", "2025-3-7"},
        {"short.png", "short.png  ", "short.png   ", ""},
    };
    for (const Case& c : cases) {
        // For "short.png" only piece 0 is filled, so the entry ends in two spaces and the caption
        // in three, from the empty pieces.
        FileNameParts parts = fileNameParts(c.fileName);
        EXPECT_EQ(listEntry(parts), c.entry) << c.fileName;
        EXPECT_EQ(pictureCaption(parts), c.caption) << c.fileName;
        EXPECT_EQ(parts[4], c.part4) << c.fileName;
    }
}

TEST(FileNameParts, KeepsElevenPiecesAndDropsTheRest) {
    // There are thirteen pieces, numbered 0 to 12; only 0 to 10 are checked, and pieces 11 and 12
    // have nowhere to go.
    FileNameParts parts = fileNameParts("0_1_2_3_4_5_6_7_8_9_10_11_12");
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(parts[i], std::to_string(i));
    // Two adjacent underscores leave an empty piece in between, and pieces past the end of the
    // name read as empty strings.
    FileNameParts few = fileNameParts("a__b");
    EXPECT_EQ(few[0], "a");
    EXPECT_EQ(few[1], "");
    EXPECT_EQ(few[2], "b");
    EXPECT_EQ(few[10], "");
}

}  // namespace
}  // namespace zorvik
