#include "watchlist/watchlist_paging.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Records oldest first: the shown order, top row first, is d, c, b, a.
Watchlist fourRecords() {
    return Watchlist({{"1", "A", "a"}, {"2", "B", "b"}, {"3", "C", "c"}, {"4", "D", "d"}});
}

// Paging by `step` from `start` shows screen row `row`.
struct PagingCase {
    const char* name;
    PagingStart start;
    int step;
    int row;
};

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
        EXPECT_EQ(pagedRow(list, PagingStart{std::nullopt, c.marked, std::nullopt}, c.step), c.row);
    }
}

TEST(WatchlistPaging, StartsFromTheSecurityOnScreenThenTheMarkThenADeletedPlace) {
    const PagingCase cases[] = {
        {"OnScreenTopRow", {"d", std::nullopt, std::nullopt}, 1, 1},
        {"OnScreenWinsOverTheMark", {"b", "d", std::nullopt}, 1, 3},
        {"OnScreenUp", {"b", "d", std::nullopt}, -1, 1},
        {"OnScreenNotListedUsesTheMark", {"x", "c", std::nullopt}, 1, 2},
        {"OnScreenNotListedNothingMarked", {"x", std::nullopt, std::nullopt}, 1, 1},
        // c (row 1 of d, c, b, a) deleted: d, b, a remain; b now stands at row 1.
        {"AfterDeleteDownShowsTheNextRecord", {"c", "c", 1}, 1, 1},
        {"AfterDeleteUpShowsThePreviousRecord", {"c", "c", 1}, -1, 0},
        {"AfterDeletingTheBottomRowDownWraps", {"a", std::nullopt, 3}, 1, 0},
        {"AfterDeletingTheTopRowUpWraps", {"d", std::nullopt, 0}, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watchlist list = fourRecords();
        if (c.start.deletedRow) list.deleteRecord(recordAtShownRow(list, *c.start.deletedRow).symbol);
        EXPECT_EQ(pagedRow(list, c.start, c.step), c.row);
    }
}

// A list never holds fewer than one record: with one, paging stays on it,
// from anything on screen or marked or from nothing.
TEST(WatchlistPaging, OneRowPagesToItself) {
    const Watchlist one(std::vector<WatchRecord>{{"1", "A", "a"}});
    for (int step : {1, -1}) {
        EXPECT_EQ(pagedRow(one, PagingStart{"a", "a", std::nullopt}, step), 0);
        EXPECT_EQ(pagedRow(one, PagingStart{"x", std::nullopt, std::nullopt}, step), 0);
        EXPECT_EQ(pagedRow(one, PagingStart{}, step), 0);
    }
}

// Records a hand-edited my.txt may hold that are not market symbols are
// passed over, so paging never stops on a record the window refuses.
TEST(WatchlistPaging, PassesOverRecordsThatAreNotMarketSymbols) {
    // Shown order, top row first: sz00001 (bad), sh600003, "sh600000 " (bad), sh600001.
    const Watchlist list({{"600001", "A", "sh600001"},
                          {"600000", "B", "sh600000 "},
                          {"600003", "C", "sh600003"},
                          {"00001", "D", "sz00001"}});
    const PagingCase cases[] = {
        {"DownOverABadRow", {"sh600003", std::nullopt, std::nullopt}, 1, 3},
        {"UpOverABadRowAndWraps", {"sh600003", std::nullopt, std::nullopt}, -1, 3},
        {"DownWrapsOverTheBadTopRow", {"sh600001", std::nullopt, std::nullopt}, 1, 1},
        {"UpOverABadRow", {"sh600001", std::nullopt, std::nullopt}, -1, 1},
        {"FromABadMark", {"sh999999", "sh600000 ", std::nullopt}, 1, 3},
        {"UnmarkedFromTheBadTopRow", {}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pagedRow(list, c.start, c.step), c.row);
    }
    // With no record that can be shown, paging goes row by row as always.
    const Watchlist bad({{"1", "A", "sh60000"}, {"2", "B", "sz00001&x"}});
    EXPECT_EQ(pagedRow(bad, PagingStart{"sh60000", std::nullopt, std::nullopt}, 1), 0);
    EXPECT_EQ(pagedRow(bad, PagingStart{"sz00001&x", std::nullopt, std::nullopt}, -1), 1);
}

TEST(WatchlistPaging, ShownRowOfASymbol) {
    const Watchlist list = fourRecords();
    EXPECT_EQ(shownRowOf(list, "d"), 0);
    EXPECT_EQ(shownRowOf(list, "a"), 3);
    EXPECT_EQ(shownRowOf(list, "x"), std::nullopt);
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
