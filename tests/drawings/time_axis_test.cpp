#include "drawings/time_axis.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "drawings/drawing_family.h"

namespace zorvik {
namespace {

TEST(TimeAxis, MinuteCountsReadBack) {
    EXPECT_EQ(minuteCount(at(1970, 1, 1)), 0);
    EXPECT_EQ(minuteCount(at(1970, 1, 2, 1, 5)), 1440 + 65);
    EXPECT_EQ(minuteCount(at(1969, 12, 31, 23, 59)), -1);
    for (const DateTime& time : {at(2025, 2, 28, 14, 30), at(1969, 12, 31, 23, 59), at(2000, 2, 29)})
        EXPECT_EQ(minuteTime(minuteCount(time)), time);
}

struct RowCase {
    DateTime time;
    double row;
};

// Monday 2025-01-06 to Monday 2025-01-13 as day bars on rows 0..5.
std::vector<DateTime> tradingWeek() {
    return {at(2025, 1, 6), at(2025, 1, 7), at(2025, 1, 8), at(2025, 1, 9), at(2025, 1, 10), at(2025, 1, 13)};
}

TEST(TimeAxis, RowsOfMomentsOnStampsBetweenThemAndBeyond) {
    const TimeAxis axis(tradingWeek(), 0, {PeriodKind::Day, 0});
    const std::vector<RowCase> cases = {
        {at(2025, 1, 8), 2},
        {at(2025, 1, 8, 12, 0), 2.5},
        // Saturday lies a third of the way from Friday to Monday.
        {at(2025, 1, 11), 4 + 1.0 / 3},
        // Past the newest bar one day a row; before the oldest too.
        {at(2025, 1, 15), 7},
        {at(2025, 1, 5), -1},
    };
    for (const RowCase& c : cases) {
        EXPECT_NEAR(*axis.rowOf(c.time), c.row, 1e-12) << c.time.day << ' ' << c.time.hour;
        EXPECT_EQ(*axis.timeAt(c.row), c.time) << c.row;
    }
    // A later stretch puts the series' first stamp left of the panel.
    const TimeAxis scrolled(tradingWeek(), -3, {PeriodKind::Day, 0});
    EXPECT_NEAR(*scrolled.rowOf(at(2025, 1, 8)), -1, 1e-12);
    EXPECT_EQ(scrolled.stampAt(2), at(2025, 1, 13));
    EXPECT_EQ(scrolled.stampAt(3), std::nullopt);
    EXPECT_EQ(TimeAxis({}, 0, {}).rowOf(at(2025, 1, 8)), std::nullopt);
}

TEST(TimeAxis, BarLengthsBeyondTheNewestBar) {
    const std::vector<DateTime> one = {at(2025, 1, 10, 10, 0)};
    const std::vector<std::pair<BarLength, double>> cases = {{{PeriodKind::Minutes, 30}, 2},
                                                             {{PeriodKind::Minutes, 60}, 1},
                                                             {{PeriodKind::Day, 0}, 1.0 / 24},
                                                             {{PeriodKind::Week, 0}, 1.0 / 168},
                                                             {{PeriodKind::Month, 0}, 1.0 / 720}};
    for (const auto& [length, row] : cases)
        EXPECT_NEAR(*TimeAxis(one, 0, length).rowOf(at(2025, 1, 10, 11, 0)), row, 1e-12) << row;
}

struct PanelCase {
    const char* panel;
    std::vector<DateTime> stamps;
    BarLength length;
    double x0;
    double x1;
};

// One forward-adjusted segment from 2025-01-08 to 2025-02-19 on the day,
// week and month panels, and one minute-family segment from 10:30 to 14:30
// of 2025-01-10 on the 30- and 60-minute panels (bar step 100: row r's
// middle at x = 100 r + 90).
TEST(TimeAxis, OneDrawingOnEveryPanelOfItsFamily) {
    const std::vector<PanelCase> cases = {
        // Its dates are the stamps of rows 0 and 1.
        {"day", {at(2025, 1, 8), at(2025, 2, 19), at(2025, 2, 20)}, {PeriodKind::Day, 0}, 90, 190},
        // Week bars stamped on Fridays: Wednesday 01-08 lies 5/7 of the way
        // from 01-03 to 01-10, 02-19 5/7 of the way from 02-14 to 02-21.
        {"week",
         {at(2025, 1, 3), at(2025, 1, 10), at(2025, 1, 17), at(2025, 1, 24), at(2025, 2, 7), at(2025, 2, 14),
          at(2025, 2, 21)},
         {PeriodKind::Week, 0},
         90 + 500.0 / 7,
         590 + 500.0 / 7},
        // Month bars stamped on their last trading days: 8 of the 27 days
        // after 2024-12-31, 23 of the 32 after 2025-01-27.
        {"month",
         {at(2024, 12, 31), at(2025, 1, 27), at(2025, 2, 28)},
         {PeriodKind::Month, 0},
         90 + 800.0 / 27,
         190 + 2300.0 / 32},
        {"30 minutes",
         {at(2025, 1, 10, 10, 0), at(2025, 1, 10, 10, 30), at(2025, 1, 10, 11, 0), at(2025, 1, 10, 11, 30),
          at(2025, 1, 10, 13, 30), at(2025, 1, 10, 14, 0), at(2025, 1, 10, 14, 30), at(2025, 1, 10, 15, 0)},
         {PeriodKind::Minutes, 30},
         190,
         690},
        // 14:30 is half way from the 14:00 bar to the 15:00 bar.
        {"60 minutes",
         {at(2025, 1, 10, 10, 30), at(2025, 1, 10, 11, 30), at(2025, 1, 10, 14, 0), at(2025, 1, 10, 15, 0)},
         {PeriodKind::Minutes, 60},
         90,
         340},
    };
    for (const PanelCase& c : cases) {
        const bool minutes = c.length.kind == PeriodKind::Minutes;
        const DrawingPoint from{minutes ? at(2025, 1, 10, 10, 30) : at(2025, 1, 8), 12, std::nullopt};
        const DrawingPoint to{minutes ? at(2025, 1, 10, 14, 30) : at(2025, 2, 19), 14, std::nullopt};
        EXPECT_EQ(familyOf(c.length), minutes ? DrawingFamily::Minute : DrawingFamily::Adjusted) << c.panel;
        const PlotMapping panel = fixturePanel(c.stamps, c.length);
        expectNear(*panel.place(from), {c.x0, 200}, c.panel);
        expectNear(*panel.place(to), {c.x1, 400}, c.panel);
        // And back: the moment and price under those places.
        EXPECT_EQ(panel.pointAt({c.x0, 200})->time, from.time) << c.panel;
        EXPECT_NEAR(*panel.priceAtY(400), 14, 1e-12) << c.panel;
    }
}

}  // namespace
}  // namespace zorvik
