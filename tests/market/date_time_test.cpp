/*
 * Tests parseDateTime. It accepts year-month-day with an optional h:m or h:m:s time, one- or
 * two-digit fields and blanks around the text, and takes a missing time as midnight. It rejects
 * days a month lacks (2000 is a leap year, 1900 and 2023 are not), out-of-range times, other
 * separators, two-digit years and trailing text.
 */
#include "market/date_time.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

struct GoodCase {
    const char* text;
    DateTime expected;
};

TEST(ParseDateTime, ReadsDatesWithAndWithoutTime) {
    const GoodCase cases[] = {
        {"2024-01-02 10:30:00", {2024, 1, 2, 10, 30, 0}},
        {"2026-12-11 15:00:00", {2026, 12, 11, 15, 0, 0}},
        {"2024-01-02", {2024, 1, 2, 0, 0, 0}},
        {" 2024-1-2 9:05 ", {2024, 1, 2, 9, 5, 0}},
        {"2024-02-29 23:59:59", {2024, 2, 29, 23, 59, 59}},
        {"2000-02-29", {2000, 2, 29, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto parsed = parseDateTime(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ParseDateTime, RejectsTextThatIsNoRealDateTime) {
    // "2024-01-02 10" shows that an hour without minutes is rejected, and the quote case shows
    // that one trailing character is enough to reject.
    const char* cases[] = {
        "",
        "null",
        "2023-02-29",
        "1900-02-29",
        "2024-04-31",
        "2024-13-01",
        "2024-00-10",
        "2024-01-00",
        "2024-01-02 24:00:00",
        "2024-01-02 10:60:00",
        "2024-01-02 10:30:60",
        "2024-01-02 10",
        "2024-01-02x",
        "2024/01/02",
        "20240102",
        "24-01-02",
        "2024-01-02 10:30:00 trailing",
        "2024-01-02 10:30:00\"",
    };
    for (const char* text : cases) EXPECT_FALSE(parseDateTime(text).has_value()) << text;
}

}  // namespace
}  // namespace zorvik
