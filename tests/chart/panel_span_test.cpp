/*
 * Exercises PanelSpan, the window of rows a chart panel shows: a slot count (barsShown) and an
 * anchor set by showNewestAt, from which rows(dates) works out the first and newest shown row for
 * any list of dates. A window of n slots covers n + 1 rows, and the tests drive it through zoomIn,
 * zoomOut, scrollBy, dragged, toNewest and limitTo, then read it back with rows, barsShown and
 * followsNewest. Dates are consecutive calendar days, so a row can be found again by its date
 * after the list grows, shrinks or gains older bars. The last tests link spans across bar lengths
 * and decide when older bars are wanted.
 */
#include "chart/panel_span.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zorvik {
namespace {

// Dates of `count` consecutive calendar days from 2000-01-01 plus `from` days.
std::vector<DateTime> dailyDates(int from, int count) {
    using namespace std::chrono;
    // Days are added through sys_days, so month and year boundaries come out as calendar dates
    // before being split into plain year, month and day ints.
    std::vector<DateTime> dates;
    for (int i = from; i < from + count; ++i) {
        const year_month_day ymd{sys_days{2000y / January / 1} + std::chrono::days{i}};
        dates.push_back(DateTime{static_cast<int>(ymd.year()),
                                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                                 static_cast<int>(static_cast<unsigned>(ymd.day()))});
    }
    return dates;
}

TrendRow windowRowDated(const DateTime& date) {
    TrendRow row;
    row.date = date;
    return row;
}

// A window of `barsShown` slots whose newest shown bar is `newest`.
PanelSpan windowAt(const std::vector<DateTime>& dates, int barsShown, int newest) {
    // showNewestAt is given the dates, so the span can find its newest bar again by date when the
    // list changes, as NewBarsAreFollowedOnlyAtTheNewestBar checks.
    PanelSpan window(barsShown);
    window.showNewestAt(dates, newest);
    return window;
}

void expectRows(const PanelSpan& window, const std::vector<DateTime>& dates, int barsShown, int first,
                int newest, const std::string& label) {
    EXPECT_EQ(window.barsShown(), barsShown) << label;
    const SpanRows rows = window.rows(dates);
    EXPECT_EQ(rows.first, first) << label;
    EXPECT_EQ(rows.newest, newest) << label;
    // A span follows the newest bar exactly when its newest shown row is the last stored one, so
    // this check is derived from newest rather than listed per case.
    EXPECT_EQ(window.followsNewest(), newest == static_cast<int>(dates.size()) - 1) << label;
}

TEST(PanelSpan, TheDefaultShowsTheNewestBarsShownPlusOne) {
    const auto thousand = dailyDates(0, 1000);
    // 144 slots cover 145 rows: 999 - 144 = 855 is the first.
    expectRows(PanelSpan(144), thousand, 144, 855, 999, "144 of 1000");
    expectRows(PanelSpan(89), thousand, 89, 910, 999, "89 of 1000");
    const auto hundred = dailyDates(0, 100);
    // With only 100 stored the window runs from row 0 to the last row, while barsShown stays 144.
    expectRows(PanelSpan(144), hundred, 144, 0, 99, "fewer stored than shown");
    const PanelSpan empty(144);
    // No dates give newest -1 and first 0, an empty range.
    EXPECT_EQ(empty.rows({}).newest, -1);
    EXPECT_EQ(empty.rows({}).first, 0);
}

TEST(PanelSpan, ZoomKeepsTheAnchorBarAndItsLimits) {
    struct Case {
        const char* name;
        int stored;
        int barsShown;
        int newest;  // the newest shown row before the zoom
        bool in;
        int anchor;
        int plotWidthPx;
        int expectedBarsShown;
        int expectedFirst;
        int expectedNewest;
    };
    // zoomIn divides barsShown by 1.25 and zoomOut multiplies it by 1.25, rounding to the nearest
    // slot, and the anchor row keeps its fraction of the way across the window; plotWidthPx is
    // only read in the zoom-out cases.
    const Case cases[] = {
        // 144 / 1.25 = 115.2; the newest bar stays the newest.
        {"in at the newest bar", 1000, 144, 999, true, 999, 0, 115, 884, 999},
        // The anchor at the left end stays at the left end.
        {"in at the oldest shown bar", 1000, 144, 999, true, 855, 0, 115, 855, 970},
        // Row 927 is slot 72 of 144 (half way); half way across 115 slots is slot 58 (57.5 rounded).
        {"in at the middle", 1000, 144, 999, true, 927, 0, 115, 869, 984},
        {"in at the series' first bar", 1000, 144, 144, true, 0, 0, 115, 0, 115},
        {"in: 24 / 1.25 = 19.2 stops at 20", 1000, 24, 999, true, 999, 0, 20, 979, 999},
        {"in: 21 goes to 20", 1000, 21, 999, true, 999, 0, 20, 979, 999},
        {"in: 20 is the fewest", 1000, 20, 999, true, 999, 0, 20, 979, 999},
        // 144 * 1.25 = 180.
        {"out at the newest bar", 1000, 144, 999, false, 999, 1600, 180, 819, 999},
        {"out at the oldest shown bar", 1000, 144, 500, false, 356, 1600, 180, 356, 536},
        // 300 px hold 150 bars of 2 px: 149 slots.
        {"out to the plot width", 1000, 144, 999, false, 999, 300, 149, 850, 999},
        {"out to the stored bars", 150, 144, 149, false, 149, 2000, 149, 0, 149},
        {"out when already wider than the stored bars", 100, 144, 99, false, 99, 2000, 144, 0, 99},
        {"out at the series' first bar", 1000, 144, 144, false, 0, 1600, 180, 0, 180},
        // The middle of 855..999 at 180 slots would end past the newest bar: the window stops there.
        {"out near the newest bar", 1000, 144, 999, false, 927, 1600, 180, 819, 999},
        {"an anchor outside the window counts as its nearest shown bar", 1000, 144, 999, true, 5000, 0, 115,
         884, 999},
    };
    // Out near the newest bar: row 927 sits half way, which in 180 slots is slot 90, giving
    // 837..1017; that ends past row 999, so the window is shifted back to 819..999. Zooming out
    // over 150 stored rows caps at 149 slots, but 144 slots over 100 rows are not narrowed.
    for (const Case& c : cases) {
        const auto dates = dailyDates(0, c.stored);
        PanelSpan window = windowAt(dates, c.barsShown, c.newest);
        if (c.in) {
            window.zoomIn(dates, c.anchor);
        } else {
            window.zoomOut(dates, c.anchor, c.plotWidthPx);
        }
        expectRows(window, dates, c.expectedBarsShown, c.expectedFirst, c.expectedNewest, c.name);
    }
}

TEST(PanelSpan, RepeatedZoomsReachTheLimitsAndComeBack) {
    const auto dates = dailyDates(0, 5000);
    PanelSpan window(144);
    int steps = 0;
    // The bound of 100 steps keeps a span that never reaches 20 from looping forever; rounding to
    // the nearest slot gives 92 / 1.25 = 73.6 -> 74 and 47 / 1.25 = 37.6 -> 38.
    for (; steps < 100 && window.barsShown() > 20; ++steps) window.zoomIn(dates, 4999);
    EXPECT_EQ(window.barsShown(), 20);
    // 144 -> 115 -> 92 -> 74 -> 59 -> 47 -> 38 -> 30 -> 24 -> 20.
    EXPECT_EQ(steps, 9);
    // 3840 px at 2 px a bar hold 1920 bars, that is 1919 slots, and one more zoomOut leaves it
    // there.
    for (steps = 0; steps < 100 && window.barsShown() < 1919; ++steps) window.zoomOut(dates, 4999, 3840);
    EXPECT_EQ(window.barsShown(), 1919) << "one bar per 2 px of 3840 px";
    window.zoomOut(dates, 4999, 3840);
    EXPECT_EQ(window.barsShown(), 1919);
    // Every zoom was anchored on row 4999, the newest, so the span still ends on it.
    EXPECT_TRUE(window.followsNewest());
}

TEST(PanelSpan, ScrollStopsAtBothEnds) {
    struct Case {
        const char* name;
        int stored;
        int startNewest;
        std::vector<int> steps;
        int expectedFirst;
        int expectedNewest;
    };
    // Negative steps move toward older bars, positive toward newer; the newest shown row is
    // clamped between 144 and the last row, or stays on the last row when fewer than 145 are
    // stored.
    const Case cases[] = {
        {"one bar back", 1000, 999, {-1}, 854, 998},
        {"back and forth", 1000, 999, {-1, -1, 1}, 854, 998},
        {"back to the newest bar follows it again", 1000, 999, {-3, 3}, 855, 999},
        {"past the newest bar", 1000, 990, {50}, 855, 999},
        {"past the first bar", 1000, 999, {-5000}, 0, 144},
        {"one bar at the first bar", 1000, 144, {-1}, 0, 144},
        {"fewer bars than the window", 100, 99, {-1}, 0, 99},
        {"held down: one bar at a time", 1000, 999, {-1, -1, -1, -1, -1, -1}, 849, 993},
    };
    for (const Case& c : cases) {
        const auto dates = dailyDates(0, c.stored);
        PanelSpan window = windowAt(dates, 144, c.startNewest);
        // Steps are applied one at a time, so six steps of -1 end at 999 - 6 = 993.
        for (int step : c.steps) window.scrollBy(dates, step);
        expectRows(window, dates, 144, c.expectedFirst, c.expectedNewest, c.name);
    }
}

TEST(PanelSpan, DraggingMovesByWholeBars) {
    struct Case {
        const char* name;
        double dragPx;
        double barStepPx;
        int expectedNewest;
    };
    const auto dates = dailyDates(0, 1000);
    const Case cases[] = {
        {"right: older bars", 35.0, 10.0, 896},    // 3.5 bars rounds to 4
        {"a little right: none", 4.9, 10.0, 900},  // under half a bar
        {"left: newer bars", -12.0, 10.0, 901},
        {"far left: the newest bar", -9999.0, 10.0, 999},
        {"far right: the first bar", 1e12, 10.0, 144},
        {"no bar step", 50.0, 0.0, 900},
        {"a drag that is not a number", std::numeric_limits<double>::quiet_NaN(), 10.0, 900},
    };
    for (const Case& c : cases) {
        const PanelSpan pressed = windowAt(dates, 144, 900);
        // The drag in pixels is divided by barStepPx and rounded to whole bars: 35 / 10 = 3.5 -> 4
        // bars older, -12 / 10 = -1.2 -> 1 newer; a zero step or a NaN drag leaves the window
        // where it was.
        const PanelSpan moved = pressed.dragged(dates, c.dragPx, c.barStepPx);
        // The window keeps 144 slots, so the first row is always the expected newest minus 144.
        expectRows(moved, dates, 144, c.expectedNewest - 144, c.expectedNewest, c.name);
        EXPECT_EQ(pressed.rows(dates).newest, 900) << c.name << ": the window at the press stays";
    }
}

TEST(PanelSpan, NewBarsAreFollowedOnlyAtTheNewestBar) {
    const auto before = dailyDates(1000, 1000);  // days 1000..1999
    const auto grown = dailyDates(1000, 1003);   // three new bars after them
    const auto paged = dailyDates(500, 1503);    // and 500 older ones before them
    PanelSpan following(144);
    // before and grown hold day 1989 at row 989, but paged starts 500 days earlier, so the same
    // day is row 1489 there.
    PanelSpan back = windowAt(before, 144, 989);  // day 1989
    PanelSpan ended = windowAt(before, 144, 989);
    // toNewest makes a scrolled-back span follow the newest bar again, so it moves with the grown
    // list just like the default span.
    ended.toNewest();
    expectRows(following, grown, 144, 858, 1002, "following: the new newest bar");
    expectRows(ended, grown, 144, 858, 1002, "End: following again");
    // The scrolled-back span stays on day 1989 because it is held by the date of its newest shown
    // bar, not by its row.
    expectRows(back, grown, 144, 845, 989, "scrolled back: the same bars");
    expectRows(back, paged, 144, 1345, 1489, "older bars before it: the same dated bars");
    EXPECT_EQ(back.rows(paged).newest, 1489);
    // A re-basing that took the newest shown bar's date away: the bar before it.
    std::vector<DateTime> rebased = dailyDates(1000, 1000);
    // Removing row 989 (day 1989) leaves the span on the nearest older date, row 988.
    rebased.erase(rebased.begin() + 989);
    expectRows(back, rebased, 144, 844, 988, "its date gone");
    // Only older dates left: the newest of them, still kept by its date, so
    // the span does not start following new bars on its own.
    const auto cutShort = dailyDates(1000, 10);
    EXPECT_EQ(back.rows(cutShort).first, 0);
    EXPECT_EQ(back.rows(cutShort).newest, 9);
    EXPECT_FALSE(back.followsNewest());
    // Only newer dates left (the paged bars re-based away, or a reply standing
    // in for a store that cannot be written): the oldest bars in a full window.
    EXPECT_EQ(back.rows(dailyDates(3000, 300)).first, 0);
    EXPECT_EQ(back.rows(dailyDates(3000, 300)).newest, 144);
    EXPECT_EQ(back.rows(dailyDates(3000, 100)).newest, 99) << "fewer bars than the window: all of them";
    // Too few older dates left for a full window: filled with the newer ones.
    std::vector<DateTime> thinned = dailyDates(1000, 50);  // days 1000..1049, then 1990..2189
    const auto newer = dailyDates(1990, 200);
    thinned.insert(thinned.end(), newer.begin(), newer.end());
    // The newest older date is row 49, but a full 145-row window from row 0 reaches row 144, into
    // the newer dates.
    EXPECT_EQ(back.rows(thinned).first, 0);
    EXPECT_EQ(back.rows(thinned).newest, 144);
}

TEST(PanelSpan, AResizeNarrowsAZoomedOutSpanToTheLimitButNotBelowItsDefault) {
    struct Case {
        const char* name;
        int zoomedTo;     // barsShown before the resize, zoomed out at 3840 px
        int plotWidthPx;  // after it
        int expectedBarsShown;
    };
    const Case cases[] = {
        {"1919 bars into 1600 px: 800 bars of 2 px", 1919, 1600, 799},
        {"within the limit: kept", 549, 1600, 549},
        {"an odd width rounds down to whole bars", 1919, 1601, 799},
        {"a narrow plot keeps the default 144", 1919, 200, 144},
        {"the default itself in a narrow plot", 144, 100, 144},
    };
    const auto dates = dailyDates(0, 5000);
    // Each case zooms out from 144 slots at 3840 px, anchored on row 3000, through 180, 225, 281,
    // 351, 439, 549 and on up to the 1919 cap.
    for (const Case& c : cases) {
        PanelSpan window = windowAt(dates, 144, 3000);
        while (window.barsShown() < c.zoomedTo) window.zoomOut(dates, 3000, 3840);
        ASSERT_EQ(window.barsShown(), c.zoomedTo) << c.name;
        // limitTo narrows to floor(width / 2) - 1 slots, so 1600 and 1601 both give 799, but not
        // below the default 144; a span already within the limit is kept.
        window.limitTo(c.plotWidthPx);
        // The zooms and the resize keep row 3000 as the newest shown row, so the first row is 3000
        // minus the slot count.
        expectRows(window, dates, c.expectedBarsShown, 3000 - c.expectedBarsShown, 3000, c.name);
    }
}

TEST(PanelSpan, TimeLinkedPanelsShowTheSameMomentAsTheirNewestBars) {
    // Day bars on weekdays from Monday 2024-01-01 for 20 weeks; week bars on their Fridays.
    std::vector<DateTime> dayDates, weekDates;
    TrendTable dayTable, weekTable;
    for (const DateTime& date : dailyDates(8766, 140)) {  // day 8766 after 2000-01-01 is 2024-01-01
        using namespace std::chrono;
        const weekday wd{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                                  day{static_cast<unsigned>(date.day)}}};
        if (wd == Saturday || wd == Sunday) continue;
        dayDates.push_back(date);
        dayTable.rows.push_back(windowRowDated(date));
        if (wd == Friday) {
            weekDates.push_back(date);
            weekTable.rows.push_back(windowRowDated(date));
        }
    }
    // Twenty weeks of five weekdays give 100 day bars, and one Friday per week gives 20 week bars.
    ASSERT_EQ(dayDates.size(), 100u);
    ASSERT_EQ(weekDates.size(), 20u);
    struct Case {
        int dayRow;           // the day panel's newest shown bar
        int expectedWeekRow;  // the week bar that covers it
    };
    // Day row 95 is the Monday of the last week, so it maps to week bar 19; row 94 is the Friday
    // before, week bar 18.
    const Case cases[] = {{99, 19}, {95, 19}, {94, 18}, {50, 10}, {0, 0}};
    for (const Case& c : cases) {
        PanelSpan dayWindow = windowAt(dayDates, 20, 99);
        dayWindow.scrollBy(dayDates, c.dayRow - 99);
        // linkedRow looks up the week bar covering the day panel's newest shown bar; its result is
        // optional, so it is asserted present before use.
        const auto linked = linkedRow(dayTable, BarLength{PeriodKind::Day}, dayWindow.rows(dayDates).newest,
                                      weekTable, BarLength{PeriodKind::Week});
        ASSERT_TRUE(linked) << c.dayRow;
        PanelSpan weekWindow(10);
        weekWindow.showNewestAt(weekDates, *linked);
        // A window of 10 slots cannot end before row 10.
        EXPECT_EQ(weekWindow.rows(weekDates).newest, std::max(c.expectedWeekRow, 10)) << c.dayRow;
    }
}

TEST(PanelSpan, OlderBarsAreWantedWithinAScreenOfTheOldestStoredBar) {
    struct Case {
        const char* name;
        PeriodKind kind;
        int newest;
        bool startStored;
        bool wanted;
    };
    // A 144-slot window at newest n shows rows n - 144..n. Older bars are wanted when the first
    // shown row lies within one screen of 145 rows from row 0 (first 145 is not, first 144 is),
    // for day, week and month bars; the minute case, the case with the series' start stored and an
    // empty list want none.
    const Case cases[] = {
        {"at the newest bar", PeriodKind::Day, 999, false, false},
        {"first shown bar one screen away", PeriodKind::Day, 289, false, false},  // first 145 = 144 + 1
        {"first shown bar within a screen", PeriodKind::Day, 288, false, true},
        {"at the first bar", PeriodKind::Week, 144, false, true},
        {"months", PeriodKind::Month, 200, false, true},
        {"minute bars have no pages", PeriodKind::Minutes, 144, false, false},
        {"the series' start is stored", PeriodKind::Day, 144, true, false},
    };
    const auto dates = dailyDates(0, 1000);
    for (const Case& c : cases) {
        const PanelSpan window = windowAt(dates, 144, c.newest);
        EXPECT_EQ(window.wantsOlderBars(dates, c.kind, c.startStored), c.wanted) << c.name;
    }
    EXPECT_TRUE(PanelSpan(144).wantsOlderBars(dailyDates(0, 100), PeriodKind::Day, false))
        << "fewer than a screen";
    EXPECT_FALSE(PanelSpan(144).wantsOlderBars({}, PeriodKind::Day, false)) << "nothing stored yet";
}

}  // namespace
}  // namespace zorvik
