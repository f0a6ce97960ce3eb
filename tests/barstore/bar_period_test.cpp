/*
 * Checks that each bar period has exactly one text key that maps back to it, and that the reader's
 * minute-count and day-scale settings name the same periods. Keys and settings outside the
 * accepted set name no period. Stored dates must come back unchanged and keep their order as
 * integers.
 */
#include "barstore/bar_period.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "barstore/stored_date.h"

namespace zorvik {
namespace {

TEST(BarPeriod, EachPeriodHasOneKeyTheReadersSettingsMapTo) {
    struct Case {
        BarPeriod period;
        const char* key;
        std::optional<BarPeriod> fromSetting;
    };
    const Case cases[] = {
        {BarPeriod::Minutes5, "5m", minutePeriod(5)},    {BarPeriod::Minutes15, "15m", minutePeriod(15)},
        {BarPeriod::Minutes30, "30m", minutePeriod(30)}, {BarPeriod::Minutes60, "60m", minutePeriod(60)},
        {BarPeriod::Day, "day", dayPeriod("day")},       {BarPeriod::Week, "week", dayPeriod("week")},
        {BarPeriod::Month, "month", dayPeriod("month")},
    };
    // The table must cover every entry of kAllBarPeriods, so a period added to that list without a
    // case here fails this count.
    ASSERT_EQ(std::size(cases), kAllBarPeriods.size());
    for (const Case& c : cases) {
        EXPECT_EQ(periodKey(c.period), c.key);
        EXPECT_EQ(periodFromKey(c.key), c.period) << c.key;
        // fromSetting was computed by minutePeriod or dayPeriod when the table was built, so this
        // checks that the setting names the same period as the key.
        EXPECT_EQ(c.fromSetting, c.period) << c.key;
    }
}

TEST(BarPeriod, OtherKeysAndSettingsNameNoPeriod) {
    // Keys match exactly: a wrong case, a trailing space or a bare number names nothing.
    for (const char* key : {"", "5", "5M", "1m", "day ", "Day", "year"})
        EXPECT_FALSE(periodFromKey(key)) << key;
    // Only the minute counts in the table above (5, 15, 30, 60) name periods; zero and negative
    // counts name none.
    for (int minutes : {0, 1, 10, 120, -5}) EXPECT_FALSE(minutePeriod(minutes)) << minutes;
    for (const char* scale : {"", "days", "Week", "5m"}) EXPECT_FALSE(dayPeriod(scale)) << scale;
}

TEST(StoredDate, RoundTripsAndKeepsDateOrder) {
    const DateTime dates[] = {
        {0, 1, 1, 0, 0, 0},       {1999, 12, 31, 23, 59, 59}, {2024, 1, 2, 0, 0, 0},
        {2024, 1, 2, 9, 35, 0},   {2024, 1, 2, 10, 30, 0},    {2024, 2, 29, 15, 0, 0},
        {2026, 12, 11, 15, 0, 0}, {9999, 12, 31, 23, 59, 59},
    };
    // The date packs as YYYYMMDDhhmmss into one integer: 2026-12-11 15:00:00 gives 20261211150000.
    EXPECT_EQ(storedDate(DateTime{2026, 12, 11, 15, 0, 0}), 20261211150000);
    for (std::size_t i = 0; i < std::size(dates); ++i) {
        EXPECT_EQ(dateFromStored(storedDate(dates[i])), dates[i]) << i;
        if (i > 0) {
            // The dates are listed in rising order, so the stored integers must rise with them.
            EXPECT_LT(storedDate(dates[i - 1]), storedDate(dates[i])) << i;
        }
    }
}

}  // namespace
}  // namespace zorvik
