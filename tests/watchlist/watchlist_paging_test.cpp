#include "watchlist/watchlist_paging.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Records oldest first: the shown order, top row first, is d, c, b, a.
Watchlist fourRecords() {
    return Watchlist({{"1", "A", "a"}, {"2", "B", "b"}, {"3", "C", "c"}, {"4", "D", "d"}});
}

TEST(WatchlistPaging, PagesInShownOrderFromTheMarkedRowAndWraps) {
    const struct {
        std::optional<std::string> marked;
        int step;
        int row;
    } cases[] = {
        {std::nullopt, 1, 1},                                // unmarked: from the top row
        {std::nullopt, -1, 3},                               // up from the top wraps to the bottom
        {"d", 1, 1},           {"c", 1, 2},    {"a", 1, 0},  // down from the bottom wraps to the top
        {"b", -1, 1},          {"gone", 1, 1},               // a marked record since deleted: from the top
    };
    const Watchlist list = fourRecords();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked.value_or("none") + " step " + std::to_string(c.step));
        EXPECT_EQ(pagedRow(list, c.marked, c.step), c.row);
    }
}

TEST(WatchlistPaging, ShownRowsCountFromTheNewest) {
    const Watchlist list = fourRecords();
    EXPECT_EQ(recordAtShownRow(list, 0).symbol, "d");
    EXPECT_EQ(recordAtShownRow(list, 3).symbol, "a");
}

TEST(WatchlistPaging, ScrollsOnlyAsFarAsTheRowNeeds) {
    const struct {
        int row, top, inView, expected;
    } cases[] = {
        {3, 0, 5, 0},  // in view: no scroll
        {7, 0, 5, 3},  // below: the row becomes the bottom row
        {1, 4, 5, 1},  // above: the row becomes the top row
        {0, 9, 5, 0},  // wrapped to the top
    };
    for (const auto& c : cases) EXPECT_EQ(topKeepingRow(c.row, c.top, c.inView), c.expected);
}

TEST(WatchlistPaging, RowsInViewFollowThePanelHeight) {
    EXPECT_EQ(rowsInView(400 + 350 * 10), 10);
    EXPECT_EQ(rowsInView(400 + 350 * 10 - 1), 9);
    EXPECT_EQ(rowsInView(0), 1);
}

}  // namespace
}  // namespace zorvik
