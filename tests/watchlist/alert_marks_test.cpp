#include "watchlist/alert_marks.h"

#include <gtest/gtest.h>

#include "chart/recording_surface.h"
#include "index_records.h"

namespace zorvik {
namespace {

TEST(AlertMarks, OnlyTheRowsOfUnseenAlertsAreMarkedInTheirOwnBand) {
    const WatchRecord maotai{"600519", "贵州茅台", "sh600519"};
    const WatchlistRows drawn{{kShIndex, maotai, kSzIndex}, 12};
    RecordingSurface surface(5900, 3000);
    drawAlertMarks(surface, drawn, [](const std::string& symbol) { return symbol != "sh600519"; });

    const std::vector<DrawCall> marks = surface.rectsOf(kAlertMarkColor);
    ASSERT_EQ(marks.size(), 2u);
    // Rows 0 and 2: their text tops at 400 and 1100 twips.
    EXPECT_EQ(marks[0].points, (std::vector<Point>{{2950, 440}, {3100, 590}}));
    EXPECT_EQ(marks[1].points, (std::vector<Point>{{2950, 1140}, {3100, 1290}}));
    // Right of the widest name and left of the price column, inside the plain panel.
    EXPECT_LT(marks[0].points[1].x, kWatchlistPlainWidth);
}

TEST(AlertMarks, NothingUnseenDrawsNothing) {
    RecordingSurface surface(5900, 3000);
    drawAlertMarks(surface, WatchlistRows{{kShIndex}, 10}, [](const std::string&) { return false; });
    drawAlertMarks(surface, WatchlistRows{{kShIndex}, 10}, {});
    EXPECT_TRUE(surface.calls().empty());
}

}  // namespace
}  // namespace zorvik
