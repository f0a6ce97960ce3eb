/*
 * Tests the text formatters behind the bar info lines. volumeText divides minute-service volumes
 * by 100 to get lots, then shows a whole number below 10000 lots, two decimals of 万 (10^4) above
 * that, and two decimals of 亿 (10^8) beyond. It rounds half to even on the decimal figure and
 * moves to the next unit when rounding reaches it. barDateText adds the Chinese weekday and, for
 * minute bars, the time. weekdayText and priceText give empty text for input they cannot show.
 */
#include "chart/bar_info_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace zorvik {
namespace {

// One volumeText case: the raw volume, the service it came from and the expected text; the name
// also labels the generated test.
struct VolumeCase {
    const char* name;
    double volume;
    BarSource source;
    std::string text;
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class VolumeText : public testing::TestWithParam<VolumeCase> {};

// Worked: 123456 lots are 12.3456万, shown as 12.35万. 99999999 is 9999.9999万, which rounds to
// 10000.00万 and so shows as 1.00亿. Minute 12345 shares are 123.45 lots, shown as 123.
TEST_P(VolumeText, ShowsLotsWithChineseUnits) {
    const VolumeCase& param = GetParam();
    EXPECT_EQ(volumeText(param.volume, param.source), param.text);
}

// Ties are judged on the decimal figure: 12050 is 1.205万, giving 1.20万, and 12150 is 1.215万,
// giving 1.22万. 12250 shares are 122.5 lots, giving 122. 99999850 is 9999.985万, giving 9999.98万,
// while 99999950 is 9999.995万, which rounds to 10000.00万 and is shown as 1.00亿. NaN and 2e15, past
// 10^15, give empty text.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeText,
                         testing::Values(
                             // The day service counts lots already.
                             VolumeCase{"DayZero", 0, BarSource::DayService, "0"},
                             VolumeCase{"DayPlain", 800, BarSource::DayService, "800"},
                             VolumeCase{"DayLargestPlain", 9999, BarSource::DayService, "9999"},
                             VolumeCase{"DayOneWan", 10000, BarSource::DayService, "1.00万"},
                             VolumeCase{"DayWan", 123456, BarSource::DayService, "12.35万"},
                             VolumeCase{"DayYi", 456789012, BarSource::DayService, "4.57亿"},
                             // A figure that rounds up to the next unit is shown in that unit.
                             VolumeCase{"DayRoundsUpToWan", 9999.6, BarSource::DayService, "1.00万"},
                             VolumeCase{"DayRoundsUpToYi", 99999999, BarSource::DayService, "1.00亿"},
                             // The minute service counts shares: 100 to a lot.
                             VolumeCase{"MinuteShares", 80000, BarSource::MinuteService, "800"},
                             VolumeCase{"MinuteOddShares", 12345, BarSource::MinuteService, "123"},
                             VolumeCase{"MinuteWan", 123456700, BarSource::MinuteService, "123.46万"},
                             VolumeCase{"MinuteYi", 2.5e10, BarSource::MinuteService, "2.50亿"},
                             VolumeCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(),
                                        BarSource::DayService, ""},
                             VolumeCase{"Beyond10To15", 2e15, BarSource::DayService, ""},
                             // Ties go to the even hundredth, whatever their binary fraction.
                             VolumeCase{"Tie12050", 12050, BarSource::DayService, "1.20万"},
                             VolumeCase{"Tie12150", 12150, BarSource::DayService, "1.22万"},
                             VolumeCase{"Tie12250", 12250, BarSource::DayService, "1.22万"},
                             VolumeCase{"Tie12350", 12350, BarSource::DayService, "1.24万"},
                             VolumeCase{"TieInShares", 1225000, BarSource::MinuteService, "1.22万"},
                             VolumeCase{"TieOfShareToLot", 12250, BarSource::MinuteService, "122"},
                             VolumeCase{"TieOfShareToLotUp", 12350, BarSource::MinuteService, "124"},
                             // At the 亿 boundary: 9999.995万 is a tie that rounds up into 亿.
                             VolumeCase{"TieUpToYi", 99999950, BarSource::DayService, "1.00亿"},
                             VolumeCase{"TieStaysInWan", 99999850, BarSource::DayService, "9999.98万"},
                             VolumeCase{"TieInYiDown", 100500000, BarSource::DayService, "1.00亿"},
                             VolumeCase{"TieInYiUp", 101500000, BarSource::DayService, "1.02亿"},
                             VolumeCase{"TieAtWanBoundary", 9999.5, BarSource::DayService, "1.00万"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DateLineCase {
    const char* name;
    DateTime date;
    BarSource source;
    std::string text;
};

void PrintTo(const DateLineCase& c, std::ostream* os) {
    *os << c.name;
}

class BarDateText : public testing::TestWithParam<DateLineCase> {};

// The day source drops any time, even an explicit midnight, and the minute source appends HH:MM;
// 2024-02-29 is a real leap day and falls on a Thursday.
TEST_P(BarDateText, ShowsTheWeekdayAndForMinuteBarsTheTime) {
    EXPECT_EQ(barDateText(GetParam().date, GetParam().source), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, BarDateText,
    testing::Values(
        DateLineCase{"Monday", {2024, 1, 1}, BarSource::DayService, "2024-01-01 周一"},
        DateLineCase{"Tuesday", {2024, 1, 2}, BarSource::DayService, "2024-01-02 周二"},
        DateLineCase{"Wednesday", {2024, 1, 3}, BarSource::DayService, "2024-01-03 周三"},
        DateLineCase{"Thursday", {2024, 1, 4}, BarSource::DayService, "2024-01-04 周四"},
        DateLineCase{"Friday", {2024, 1, 5}, BarSource::DayService, "2024-01-05 周五"},
        DateLineCase{"Saturday", {2024, 1, 6}, BarSource::DayService, "2024-01-06 周六"},
        DateLineCase{"Sunday", {2024, 1, 7}, BarSource::DayService, "2024-01-07 周日"},
        DateLineCase{"LeapDay", {2024, 2, 29}, BarSource::DayService, "2024-02-29 周四"},
        DateLineCase{"MinuteBar", {2024, 1, 2, 10, 30}, BarSource::MinuteService, "2024-01-02 周二 10:30"},
        DateLineCase{
            "DayBarIgnoresItsMidnight", {2024, 1, 2, 0, 0}, BarSource::DayService, "2024-01-02 周二"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeekdayText, IsEmptyForNoCalendarDate) {
    // 2023 is no leap year, so February 29 is no calendar date; a default-built DateTime also
    // gives empty text.
    EXPECT_EQ(weekdayText(DateTime{2023, 2, 29}), "");
    EXPECT_EQ(weekdayText(DateTime{}), "");
}

TEST(PriceText, ShowsTwoDecimalsOrThreeWhenTheThirdCounts) {
    const struct {
        double price;
        const char* text;
    } cases[] = {{10.5, "10.50"},  {3.912, "3.912"}, {3.9, "3.90"},         {3.9124, "3.912"},
                 {-0.12, "-0.12"}, {0, "0.00"},      {1e9, "1000000000.00"}};
    for (const auto& c : cases) EXPECT_EQ(priceText(c.price), c.text) << c.price;
    // A price that is not finite gives empty text.
    EXPECT_EQ(priceText(std::numeric_limits<double>::infinity()), "");
}

}  // namespace
}  // namespace zorvik
