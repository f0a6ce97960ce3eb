/*
 * Checks isSoundReply and isSoundBar, which decide whether a parsed reply may be stored, and
 * latestBarDate, which gives the latest date a bar of a period can carry at a given instant. Edits
 * of three good day bars cover each rule on dates, prices and volume. Parsed fixture replies, and
 * damaged forms of them, cover what good and faulty service replies turn into. A bar dated after
 * the latest date makes the whole reply unsound.
 */
#include "barstore/sound_reply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "barstore/latest_bar_date.h"
#include "barstore/store_test_support.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

// Prices and volumes that are numbers but not finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Later than every bar of these tests: only the other rules apply.
constexpr DateTime kFarFuture{9999, 12, 31, 23, 59, 59};

// Three good bars with one change made by `edit`.
BarTable edited(const std::function<void(BarTable&)>& edit) {
    // dayBars(0, 3) gives three sound bars on consecutive days; each case then changes one thing.
    BarTable table = dayBars(0, 3);
    edit(table);
    return table;
}

TEST(SoundReply, RulesOnDatesPricesAndVolume) {
    struct Case {
        const char* name;
        BarTable reply;
        bool sound;
    };
    // A reply is sound with one bar, an empty or zero volume, or dates minutes apart on one day.
    // It is unsound with no bars, or a date that is missing, repeated, falling or not on the
    // calendar. Any price that is 0, negative, empty, NaN or infinite also makes it unsound. So
    // does a volume that is negative, NaN or infinite, and a volume of -0, although -0 compares
    // equal to 0.
    const Case cases[] = {
        {"three good bars", dayBars(0, 3), true},
        {"one bar", dayBars(0, 1), true},
        {"an empty volume", edited([](BarTable& t) { t.rows[1].volume.reset(); }), true},
        {"a volume of 0", edited([](BarTable& t) { t.rows[1].volume = 0.0; }), true},
        {"minute bars a few minutes apart on one day", edited([](BarTable& t) {
             // Bars at 09:35, 09:40 and 09:45 on 2024-01-02, rising within a single day.
             for (int i = 0; i < 3; ++i) t.rows[i].date = DateTime{2024, 1, 2, 9, 35 + 5 * i, 0};
         }),
         true},
        {"no bars", BarTable{}, false},
        {"a bar without a date", edited([](BarTable& t) { t.rows[2].date.reset(); }), false},
        {"two bars of one date", edited([](BarTable& t) { t.rows[2].date = t.rows[1].date; }), false},
        {"a date earlier than the one before",
         edited([](BarTable& t) { std::swap(t.rows[0].date, t.rows[1].date); }), false},
        {"a date that is no calendar date",
         edited([](BarTable& t) { t.rows[2].date = DateTime{2044, 92, 29, 92, 19, 16}; }), false},
        {"a 30 February", edited([](BarTable& t) {
             // Every field is in range, but February has no 30th day.
             t.rows[2].date = DateTime{2024, 2, 30};
         }),
         false},
        {"a year of five digits", edited([](BarTable& t) {
             // Year 20240 is rejected although its month and day are valid.
             t.rows[2].date = DateTime{20240, 1, 5};
         }),
         false},
        {"a 29 February of a leap year", edited([](BarTable& t) {
             // 2024 is a leap year, so 29 February exists and the date is sound.
             t.rows[2].date = DateTime{2024, 2, 29};
         }),
         true},
        {"a price of 0", edited([](BarTable& t) { t.rows[1].close = 0.0; }), false},
        {"a negative price", edited([](BarTable& t) { t.rows[0].low = -1.0; }), false},
        {"an empty price", edited([](BarTable& t) { t.rows[2].high.reset(); }), false},
        {"an empty open", edited([](BarTable& t) { t.rows[0].open.reset(); }), false},
        {"a NaN price", edited([](BarTable& t) { t.rows[1].open = kNaN; }), false},
        {"an infinite price", edited([](BarTable& t) { t.rows[1].high = kInfinity; }), false},
        {"a negative volume", edited([](BarTable& t) { t.rows[1].volume = -5.0; }), false},
        {"a volume of -0", edited([](BarTable& t) { t.rows[1].volume = -0.0; }), false},
        {"a NaN volume", edited([](BarTable& t) { t.rows[1].volume = kNaN; }), false},
        {"an infinite volume", edited([](BarTable& t) { t.rows[0].volume = kInfinity; }), false},
    };
    // With kFarFuture as the latest date, the rule on future dates decides none of these cases.
    for (const Case& c : cases) EXPECT_EQ(isSoundReply(c.reply, kFarFuture), c.sound) << c.name;
}

TEST(SoundReply, TheServicesGoodRepliesAreSoundAndTheirFaultsAreNot) {
    // 4096 bytes of fixed pseudo-random garbage, as a faulty server may send.
    std::mt19937 engine(4096);
    std::string garbage;
    // Keeps only the low byte of each 32-bit draw.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>(engine() & 0xff));
    const std::string minute = fixtureBytes("sina_minute_sh000001_30.txt");
    const std::string day = fixtureBytes("tencent_day_sh600519.txt");

    struct Case {
        const char* name;
        BarTable reply;
        bool sound;
    };
    // The fixtures parse to 320 bars each and must be sound. A null body, an error page, an
    // unknown symbol and garbage must not be. Each cut reply ends inside a bar: the minute one
    // just before a "high" key found at or after byte 20000, the day one after the first field of
    // a bar found at or after byte 15000. Either way the last bar is left incomplete.
    const Case cases[] = {
        {"320 minute bars", parseMinuteBars(minute), true},
        {"320 day bars of a share", parseDayBars(day), true},
        {"320 day bars of an index", parseDayBars(fixtureBytes("tencent_day_sh000001.txt")), true},
        {"minute reply: null", parseMinuteBars(fixtureBytes("sina_null.txt")), false},
        {"minute reply: script-wrapped null", parseMinuteBars(fixtureBytes("sina_jsonp_null.txt")), false},
        {"minute reply: an error page", parseMinuteBars(fixtureBytes("html_404_gbk.txt")), false},
        {"day reply: an error page", parseDayBars(fixtureBytes("html_404_gbk.txt")), false},
        {"day reply: an unknown symbol", parseDayBars(fixtureBytes("tencent_unknown.txt")), false},
        {"minute reply: garbage", parseMinuteBars(garbage), false},
        {"day reply: garbage", parseDayBars(garbage), false},
        {"minute reply cut inside a bar", parseMinuteBars(minute.substr(0, minute.find("\"high\"", 20000))),
         false},
        {"day reply cut inside a bar", parseDayBars(day.substr(0, day.find(',', day.find("],[", 15000) + 3))),
         false},
        {"minute reply cut before its first bar", parseMinuteBars(minute.substr(0, 1)), false},
    };
    // Again kFarFuture, so only the parser's output decides each case.
    for (const Case& c : cases) EXPECT_EQ(isSoundReply(c.reply, kFarFuture), c.sound) << c.name;
}

// An instant given on the exchanges' clock (China time, UTC+8).
std::chrono::sys_seconds chinaTime(int year, int month, int day, int hour, int minute) {
    using namespace std::chrono;
    // Midnight UTC of the calendar date, with the clock time added and then 8 hours taken off. For
    // example, 2026-12-15 00:30 China time is 2026-12-14 16:30 UTC.
    const sys_days date{std::chrono::year{year} / month / day};
    return sys_seconds{date + hours{hour} + minutes{minute}} - hours{8};
}

TEST(LatestBarDate, EndsOnTheExchangesDayWeekAndMonthOrOnePeriodAhead) {
    struct Case {
        const char* name;
        BarPeriod period;
        std::chrono::sys_seconds now;
        DateTime latest;
    };
    // Minute periods give now plus one period: 12:50 with 30 minutes gives 13:20, 14:58 with 5
    // minutes gives 15:03, and 23:30 on 31 December with 60 minutes crosses into 2027. Day, week
    // and month give 23:59:59 of the current day, of the Sunday that ends the week, or of the
    // month's last day.
    const Case cases[] = {
        {"day, Monday noon", BarPeriod::Day, chinaTime(2026, 12, 14, 12, 50), {2026, 12, 14, 23, 59, 59}},
        // 00:30 in Beijing is still the day before in UTC.
        {"day, after midnight", BarPeriod::Day, chinaTime(2026, 12, 15, 0, 30), {2026, 12, 15, 23, 59, 59}},
        {"30 minutes", BarPeriod::Minutes30, chinaTime(2026, 12, 14, 12, 50), {2026, 12, 14, 13, 20, 0}},
        {"5 minutes", BarPeriod::Minutes5, chinaTime(2026, 12, 14, 14, 58), {2026, 12, 14, 15, 3, 0}},
        {"60 min, new year", BarPeriod::Minutes60, chinaTime(2026, 12, 31, 23, 30), {2027, 1, 1, 0, 30, 0}},
        {"week, on a Monday", BarPeriod::Week, chinaTime(2026, 12, 14, 9, 0), {2026, 12, 20, 23, 59, 59}},
        {"week, on a Saturday", BarPeriod::Week, chinaTime(2026, 12, 19, 18, 0), {2026, 12, 20, 23, 59, 59}},
        {"week, on a Sunday", BarPeriod::Week, chinaTime(2026, 12, 20, 18, 0), {2026, 12, 20, 23, 59, 59}},
        {"month", BarPeriod::Month, chinaTime(2026, 12, 14, 9, 0), {2026, 12, 31, 23, 59, 59}},
        {"month, leap February", BarPeriod::Month, chinaTime(2028, 2, 3, 9, 0), {2028, 2, 29, 23, 59, 59}},
    };
    // Each case compares the whole DateTime, seconds included.
    for (const Case& c : cases) EXPECT_EQ(latestBarDate(c.period, c.now), c.latest) << c.name;
}

// One bar dated later than it can have happened makes a reply unsound,
// wherever it stands; a bar exactly at the latest date is sound.
TEST(SoundReply, ABarDatedAfterItCanHaveHappenedIsNotSound) {
    // dayBars(0, 4) adds a fourth bar on 2024-01-04, which falls after this latest date.
    const DateTime latest{2024, 1, 3, 23, 59, 59};  // the day of dayBars(0, 3)'s newest bar
    EXPECT_TRUE(isSoundReply(dayBars(0, 3), latest));
    EXPECT_FALSE(isSoundReply(dayBars(0, 4), latest));
    // Moving only the last bar years ahead is enough to make the reply unsound.
    EXPECT_FALSE(isSoundReply(edited([](BarTable& t) { t.rows[2].date = DateTime{2027, 6, 1}; }), latest));
    const Bar minuteBar{DateTime{2024, 1, 3, 10, 0, 0}, 1.0, 1.0, 1.0, 1.0, 1.0};
    // The rule allows a bar exactly at the latest date; one second earlier, the same bar is
    // rejected.
    EXPECT_TRUE(isSoundBar(minuteBar, DateTime{2024, 1, 3, 10, 0, 0}));
    EXPECT_FALSE(isSoundBar(minuteBar, DateTime{2024, 1, 3, 9, 59, 59}));
}

}  // namespace
}  // namespace zorvik
