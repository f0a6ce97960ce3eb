/*
 * Tests how a row in one chart panel is linked to the row of another panel whose bar covers the
 * same moment, for bar lengths from 30 minutes to a week. Small stamped tables stand for each
 * period. One parameter table runs through both linkedRow, which reads TrendTables, and
 * linkedSeriesRow, which reads plain date lists, and the two must agree. Further tests cover rows
 * outside a series, undated bars, the ordering of periods by isShorter, and finding a row again by
 * its stamp after a refresh has shifted the rows.
 */
#include "chart/time_link.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvik {
namespace {

// Builds a table whose rows hold only a date, because the tests here give the linking functions
// nothing but dates.
TrendTable stamped(std::initializer_list<DateTime> dates) {
    TrendTable table;
    for (const DateTime& date : dates) {
        TrendRow row;
        row.date = date;
        table.rows.push_back(row);
    }
    return table;
}

// 30-minute bars from the close of 2 January 2024 through 3 January.
const TrendTable minutes30 = stamped({{2024, 1, 2, 14, 30},
                                      {2024, 1, 2, 15, 0},
                                      {2024, 1, 3, 10, 0},
                                      {2024, 1, 3, 10, 30},
                                      {2024, 1, 3, 11, 0},
                                      {2024, 1, 3, 11, 30},
                                      {2024, 1, 3, 13, 30},
                                      {2024, 1, 3, 14, 0},
                                      {2024, 1, 3, 14, 30},
                                      {2024, 1, 3, 15, 0}});
// 60-minute bars of 2 and 3 January 2024.
const TrendTable minutes60 = stamped({{2024, 1, 2, 10, 30},
                                      {2024, 1, 2, 11, 30},
                                      {2024, 1, 2, 14, 0},
                                      {2024, 1, 2, 15, 0},
                                      {2024, 1, 3, 10, 30},
                                      {2024, 1, 3, 11, 30},
                                      {2024, 1, 3, 14, 0},
                                      {2024, 1, 3, 15, 0}});
// Trading days 2 to 9 January 2024, stamped at midnight as the day service sends them.
const TrendTable days =
    stamped({{2024, 1, 2}, {2024, 1, 3}, {2024, 1, 4}, {2024, 1, 5}, {2024, 1, 8}, {2024, 1, 9}});
// Weeks stamped with their last trading day.
const TrendTable weeks = stamped({{2023, 12, 29}, {2024, 1, 5}, {2024, 1, 12}});

constexpr BarLength thirty{PeriodKind::Minutes, 30};
constexpr BarLength sixty{PeriodKind::Minutes, 60};
constexpr BarLength day{PeriodKind::Day};
constexpr BarLength week{PeriodKind::Week};

// One link: row `row` of `source`, with its period, is looked up in `target`, with its period.
// `linked` is the expected target row, or empty when no target bar covers that moment.
struct LinkCase {
    const char* name;
    const TrendTable* source;
    BarLength sourcePeriod;
    int row;
    const TrendTable* target;
    BarLength targetPeriod;
    std::optional<int> linked;
};

// Names each parameter by its case name in test output, instead of the byte dump gtest prints for
// an unknown struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkedRow : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkedRow, FindsTheBarCoveringTheSameMoment) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(linkedRow(*c.source, c.sourcePeriod, c.row, *c.target, c.targetPeriod), c.linked);
}

// Copies every row's date; it dereferences each one, so it only suits tables whose rows are all
// dated.
std::vector<DateTime> datesOf(const TrendTable& table) {
    std::vector<DateTime> dates;
    for (const TrendRow& row : table.rows) dates.push_back(*row.date);
    return dates;
}

// A panel scrolled over a whole stored series links by the same rule.
TEST_P(LinkedRow, WholeSeriesOfTheSameStampsLinkTheSameRows) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(linkedSeriesRow(datesOf(*c.source), c.sourcePeriod, c.row, datesOf(*c.target), c.targetPeriod),
              c.linked);
}

// Worked cases: the 30-minute bar stamped 10:00 on the second day (row 2) lies inside the
// 60-minute bar stamped 10:30, row 4. Going the other way, that 60-minute bar links to the last
// 30-minute bar inside it, 10:30 at row 3. Stamps mark a bar's end, so the first 30-minute row,
// 14:30 on the day before, falls in that day's 15:00 hour bar, row 3. Day row 4 is the Monday
// after the week stamped with day row 3, so it belongs to week row 2.
INSTANTIATE_TEST_SUITE_P(
    Periods, LinkedRow,
    testing::Values(
        // Shorter to longer: the bar covering the moment.
        LinkCase{"Thirty1000ToSixty1030", &minutes30, thirty, 2, &minutes60, sixty, 4},
        LinkCase{"Thirty1030ToSixty1030", &minutes30, thirty, 3, &minutes60, sixty, 4},
        LinkCase{"Thirty1330ToSixty1400AcrossLunch", &minutes30, thirty, 6, &minutes60, sixty, 6},
        LinkCase{"ThirtyFirstRowToSixty", &minutes30, thirty, 0, &minutes60, sixty, 3},
        LinkCase{"Sixty1130ToItsDay", &minutes60, sixty, 5, &days, day, 1},
        LinkCase{"SixtyToTheOldestDay", &minutes60, sixty, 0, &days, day, 0},
        LinkCase{"DayToItsWeek", &days, day, 1, &weeks, week, 1},
        LinkCase{"WeeksEndDayToItsWeek", &days, day, 3, &weeks, week, 1},
        LinkCase{"MondayToTheNextWeek", &days, day, 4, &weeks, week, 2},
        LinkCase{"ThirtyToItsWeek", &minutes30, thirty, 9, &weeks, week, 1},
        // Longer to shorter: the last shorter bar inside.
        LinkCase{"Sixty1030ToLastThirtyInside", &minutes60, sixty, 4, &minutes30, thirty, 3},
        LinkCase{"Sixty1400ToLastThirtyInside", &minutes60, sixty, 6, &minutes30, thirty, 7},
        LinkCase{"DayToItsLastSixty", &days, day, 1, &minutes60, sixty, 7},
        LinkCase{"WeekToItsLastDay", &weeks, week, 1, &days, day, 3},
        LinkCase{"WeekToItsLastShownDay", &weeks, week, 2, &days, day, 5},
        // Same period: the bar with the same stamp.
        LinkCase{"DayToDay", &days, day, 2, &days, day, 2},
        // Moments the other panel's bars do not cover.
        LinkCase{"SixtyBeforeTheThirties", &minutes60, sixty, 0, &minutes30, thirty, std::nullopt},
        LinkCase{"DayAfterTheSixties", &days, day, 2, &minutes60, sixty, std::nullopt},
        LinkCase{"OldestWeekBeforeTheDays", &weeks, week, 0, &days, day, std::nullopt},
        LinkCase{"RowOutsideTheSource", &days, day, 6, &weeks, week, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A row index of -1, an empty source or an empty target each give no link rather than an index.
TEST(LinkedRow, ARowBeforeTheSeriesOrAnEmptySeriesLinksNothing) {
    EXPECT_EQ(linkedSeriesRow(datesOf(days), day, -1, datesOf(weeks), week), std::nullopt);
    EXPECT_EQ(linkedSeriesRow({}, day, 0, datesOf(weeks), week), std::nullopt);
    EXPECT_EQ(linkedSeriesRow(datesOf(days), day, 2, {}, week), std::nullopt);
}

TEST(LinkedRow, BarsWithoutADateLinkNothing) {
    TrendTable undated = days;
    // Day row 2 loses its date, so as a source it starts no link, and the same-period lookup of
    // day row 2 finds no undated target. Week row 1 still links to row 3.
    undated.rows[2].date.reset();
    EXPECT_EQ(linkedRow(undated, day, 2, weeks, week), std::nullopt);
    // The row after an undated one covers only its own date.
    EXPECT_EQ(linkedRow(weeks, week, 1, undated, day), 3);
    EXPECT_EQ(linkedRow(days, day, 2, undated, day), std::nullopt);
}

// Each pair of the six lengths, which are listed from shortest to longest, must compare by list
// position. The a == b cases check that a length is never shorter than itself.
TEST(IsShorter, OrdersThePeriods) {
    const BarLength ordered[] = {{PeriodKind::Minutes, 5}, thirty, sixty, day, week, {PeriodKind::Month}};
    for (std::size_t a = 0; a < std::size(ordered); ++a) {
        for (std::size_t b = 0; b < std::size(ordered); ++b) {
            EXPECT_EQ(isShorter(ordered[a], ordered[b]), a < b) << a << " vs " << b;
        }
    }
}

// rowStamped looks a row up by its exact date. The same day is row 4 before the refresh and row 3
// after it, and a day the refresh dropped is not found. An intraday stamp must match to the
// minute.
TEST(RowStamped, FollowsTheDateAcrossARefresh) {
    // A refresh dropped the oldest day and added 10 January.
    const TrendTable refreshed =
        stamped({{2024, 1, 3}, {2024, 1, 4}, {2024, 1, 5}, {2024, 1, 8}, {2024, 1, 9}, {2024, 1, 10}});
    EXPECT_EQ(rowStamped(days, DateTime{2024, 1, 8}), 4);
    EXPECT_EQ(rowStamped(refreshed, DateTime{2024, 1, 8}), 3);
    EXPECT_EQ(rowStamped(refreshed, DateTime{2024, 1, 2}), std::nullopt);
    EXPECT_EQ(rowStamped(minutes60, DateTime{2024, 1, 3, 10, 30}), 4);
}

}  // namespace
}  // namespace zorvik
