/*
 * Tests the hover texts of the chart panels: priceBarInfo, macdBarInfo and volumeBarInfo each turn
 * one row of a TrendTable into InfoLines of label, text and colour, starting with the bar's date.
 * The price lines read the bar against a previous close, which is the prior row's close or, for
 * row 0, an optional value passed in. Trend and MA60 values get an arrow against the prior row's
 * value. A row index outside the table gives no lines.
 */
#include "chart/bar_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chart/chart_palette.h"
#include "chart_fixtures.h"

namespace zorvik {
namespace {

using namespace zorvik::test;

// Builds a row from candleRow's four prices, then sets the date, the volume and the three
// indicator cells; an empty optional is a cell the row lacks.
TrendRow bar(DateTime date, double open, double high, double low, double close, std::optional<double> volume,
             std::optional<double> main, std::optional<double> secondary, std::optional<double> ma60) {
    TrendRow row = candleRow(open, high, low, close);
    row.date = date;
    row.volume = volume;
    row.mainTrend = main;
    row.secondaryTrend = secondary;
    row.ma60 = ma60;
    return row;
}

/// Three days: the first without a previous close, a rise, then a fall.
TrendTable threeDays() {
    // Row 1 rises from row 0's close of 10.2 and row 2 falls from 10.5. Row 0 has no MA60, and row
    // 2 has no volume or secondary trend, so empty cells appear both as the current value and as
    // the value an arrow is compared with.
    return TrendTable{{bar({2024, 1, 2}, 10, 10.5, 9.5, 10.2, 800, 10, 10.1, std::nullopt),
                       bar({2024, 1, 3}, 10.2, 10.8, 10.0, 10.5, 123456, 10.05, 10.0, 9.9),
                       bar({2024, 1, 4}, 10.5, 10.5, 9.8, 10.0, std::nullopt, 10.05, std::nullopt, 9.8)}};
}

struct PriceCase {
    const char* name;
    int row;
    std::vector<InfoLine> lines;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class PriceBarInfo : public testing::TestWithParam<PriceCase> {};

// With no fourth argument, row 0 has no previous close, so its change fields stay empty and its
// prices white.
TEST_P(PriceBarInfo, ReadsTheBarAgainstThePreviousClose) {
    EXPECT_EQ(priceBarInfo(threeDays(), GetParam().row, BarSource::DayService), GetParam().lines);
}

// Rise: 10.5−10.2 gives 0.30, 0.30/10.2 gives 2.94% and (10.8−10.0)/10.2 gives 7.84%; 123456 lots
// are 12.35万. Main 10.05 above 10 gets ↑, secondary 10 below 10.1 gets ↓ with trailing zeros
// dropped. Fall: 10.0−10.5 gives −0.50 and −4.76%, and (10.5−9.8)/10.5 gives 6.67%. A high equal
// to the previous close stays white, an unchanged main trend gets no arrow, and the empty volume
// still takes the bar's green.
INSTANTIATE_TEST_SUITE_P(Rows, PriceBarInfo,
                         testing::Values(PriceCase{"FirstBarHasNoPreviousClose",
                                                   0,
                                                   {{"", "2024-01-02 周二", palette::white},
                                                    {"开", "10.00", palette::white},
                                                    {"高", "10.50", palette::white},
                                                    {"低", "9.50", palette::white},
                                                    {"收", "10.20", palette::white},
                                                    {"涨跌", "", palette::white},
                                                    {"涨幅", "", palette::white},
                                                    {"振幅", "", palette::white},
                                                    {"成交量", "800手", red},
                                                    {"主趋势", "10", yellow},
                                                    {"次趋势", "10.1", magenta},
                                                    {"MA60", "", blue}}},
                                         PriceCase{"Rise",
                                                   1,
                                                   {{"", "2024-01-03 周三", palette::white},
                                                    {"开", "10.20", palette::white},
                                                    {"高", "10.80", red},
                                                    {"低", "10.00", green},
                                                    {"收", "10.50", red},
                                                    {"涨跌", "0.30", red},
                                                    {"涨幅", "2.94%", red},
                                                    {"振幅", "7.84%", palette::white},
                                                    {"成交量", "12.35万手", red},
                                                    {"主趋势", "10.05↑", yellow},
                                                    {"次趋势", "10↓", magenta},
                                                    // No arrow against an empty MA60.
                                                    {"MA60", "9.9", blue}}},
                                         PriceCase{"Fall",
                                                   2,
                                                   {{"", "2024-01-04 周四", palette::white},
                                                    {"开", "10.50", palette::white},
                                                    {"高", "10.50", palette::white},
                                                    {"低", "9.80", green},
                                                    {"收", "10.00", green},
                                                    {"涨跌", "-0.50", green},
                                                    {"涨幅", "-4.76%", green},
                                                    {"振幅", "6.67%", palette::white},
                                                    {"成交量", "", green},
                                                    {"主趋势", "10.05", yellow},
                                                    {"次趋势", "", magenta},
                                                    {"MA60", "9.8↓", blue}}},
                                         PriceCase{"BeforeTheFirstRow", -1, {}},
                                         PriceCase{"PastTheLastRow", 3, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first row's previous close is the close of the bar loaded before the
// table: only the first bar of a series has none.
TEST(PriceBarInfo, FirstRowReadsAgainstTheBarBeforeTheTable) {
    // Against 9.6, the change is 10.2−9.6 = 0.60, 0.60/9.6 = 6.25% and (10.5−9.5)/9.6 = 10.42%.
    // The open 10.00 is now above the previous close (red) and the low 9.50 below it (green).
    const std::vector<InfoLine> lines = priceBarInfo(threeDays(), 0, BarSource::DayService, 9.6);
    const std::vector<InfoLine> expected{{"", "2024-01-02 周二", palette::white},
                                         {"开", "10.00", red},
                                         {"高", "10.50", red},
                                         {"低", "9.50", green},
                                         {"收", "10.20", red},
                                         {"涨跌", "0.60", red},
                                         {"涨幅", "6.25%", red},
                                         {"振幅", "10.42%", palette::white},
                                         {"成交量", "800手", red},
                                         {"主趋势", "10", yellow},
                                         {"次趋势", "10.1", magenta},
                                         {"MA60", "", blue}};
    EXPECT_EQ(lines, expected);
    // Only row 0 reads it: row 1 reads row 0's close whatever comes before.
    EXPECT_EQ(priceBarInfo(threeDays(), 1, BarSource::DayService, 1.0)[5], (InfoLine{"涨跌", "0.30", red}));
}

TEST(PriceBarInfo, ZeroPreviousCloseLeavesTheChangeFieldsEmpty) {
    TrendTable table = threeDays();
    // A zero close in row 0 gives row 1 a zero previous close. Its prices then stay white, and the
    // change, percent and amplitude lines are left empty instead of being measured against zero.
    table.rows[0].close = 0;
    const std::vector<InfoLine> lines = priceBarInfo(table, 1, BarSource::DayService);
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t i : {1u, 2u, 3u, 4u}) EXPECT_EQ(lines[i].color, palette::white) << lines[i].label;
    for (std::size_t i : {5u, 6u, 7u}) EXPECT_EQ(lines[i], (InfoLine{lines[i].label, "", palette::white}));
}

TEST(PriceBarInfo, MinuteBarsShowTheTimeAndVolumeInLots) {
    TrendTable table = threeDays();
    // Giving row 1 a time and the minute source adds HH:MM to the date line. Its 123456 shares
    // then count as 1234.56 lots, shown rounded as 1235手.
    table.rows[1].date = DateTime{2024, 1, 3, 10, 30};
    const std::vector<InfoLine> lines = priceBarInfo(table, 1, BarSource::MinuteService);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].text, "2024-01-03 周三 10:30");
    EXPECT_EQ(lines[8], (InfoLine{"成交量", "1235手", red}));  // 123456 shares
}

TEST(IndicatorBarInfo, MacdShowsTheDifferenceColouredAsItsBar) {
    const TrendTable table = threeDays();
    // The difference is secondary minus main trend: row 0 gives 10.1−10 = 0.1 (red, above zero)
    // and row 1 gives 10.0−10.05 = −0.05 (green). Row 2's empty secondary counts as 0, giving
    // −10.05.
    EXPECT_EQ(macdBarInfo(table, 0, BarSource::DayService),
              (std::vector<InfoLine>{{"", "2024-01-02 周二", palette::white}, {"趋势差", "0.1", red}}));
    EXPECT_EQ(macdBarInfo(table, 1, BarSource::DayService),
              (std::vector<InfoLine>{{"", "2024-01-03 周三", palette::white}, {"趋势差", "-0.05", green}}));
    // An empty secondary trend counts as 0, as in the panel.
    EXPECT_EQ(macdBarInfo(table, 2, BarSource::DayService)[1], (InfoLine{"趋势差", "-10.05", green}));
    EXPECT_TRUE(macdBarInfo(table, 3, BarSource::DayService).empty());
}

TEST(IndicatorBarInfo, VolumeShowsTheDateAndLots) {
    const TrendTable table = threeDays();
    EXPECT_EQ(volumeBarInfo(table, 1, BarSource::DayService),
              (std::vector<InfoLine>{{"", "2024-01-03 周三", palette::white}, {"成交量", "12.35万手", red}}));
    // Minute volumes count shares, so 800 becomes 8 lots; an empty table has no row 0 and gives no
    // lines.
    EXPECT_EQ(volumeBarInfo(table, 0, BarSource::MinuteService)[1], (InfoLine{"成交量", "8手", red}));
    EXPECT_TRUE(volumeBarInfo(TrendTable{}, 0, BarSource::DayService).empty());
}

}  // namespace
}  // namespace zorvik
