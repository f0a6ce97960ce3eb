/*
 * Tests the rounding and number-to-text helpers: roundHalfEven on doubles, divideHalfEven on
 * 64-bit integers, and the text forms shortestText, surfaceNumber, fixedText and percentText. Most
 * tests run a table of cases and compare exact results, so any change in rounding or format fails
 * on a named case. The texts are checked for sign handling, including negative zero, and for plain
 * decimal output up to 10^12.
 */
#include "format/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace zorvik {
namespace {

// Ties go to the even neighbour at the given decimal place: 2.5 gives 2.0 and 3.5 gives 4.0. The
// values 0.125 and 0.375 are exact in binary, so they are true ties, giving 0.12 and 0.38.
// Near-ties such as 2.5001 round normally.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.5, 0, 0.0},    {1.5, 0, 2.0},           {2.5, 0, 2.0},    {3.5, 0, 4.0},
        {-0.5, 0, 0.0},   {-1.5, 0, -2.0},         {-2.5, 0, -2.0},  {0.125, 2, 0.12},
        {0.375, 2, 0.38}, {1713.1804, 3, 1713.18}, {2.4999, 0, 2.0}, {2.5001, 0, 3.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    }
    // -0.4 rounds to zero, which must have a positive sign bit; EXPECT_DOUBLE_EQ cannot see this,
    // since -0.0 equals 0.0.
    EXPECT_FALSE(std::signbit(roundHalfEven(-0.4, 0))) << "no negative zero";
}

// 1225/10 is 122.5 and gives 122, while 1235/10 gives 124. Negatives mirror this, and 99999950/100
// = 999999.5 goes up to the even 1000000.
TEST(DivideHalfEven, RoundsTheQuotientWithHalvesToEven) {
    const struct {
        std::int64_t numerator;
        std::int64_t denominator;
        std::int64_t expected;
    } cases[] = {{1205, 10, 120},   {1215, 10, 122}, {1225, 10, 122},          {1235, 10, 124},
                 {1224, 10, 122},   {1226, 10, 123}, {-1225, 10, -122},        {-1235, 10, -124},
                 {-1226, 10, -123}, {0, 7, 0},       {99999950, 100, 1000000}, {7, 1, 7},
                 {1, 2, 0},         {3, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(divideHalfEven(c.numerator, c.denominator), c.expected)
            << c.numerator << " / " << c.denominator;
    }
}

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
    EXPECT_EQ(shortestText(10.0), "10");
    EXPECT_EQ(shortestText(10.5), "10.5");
    EXPECT_EQ(shortestText(-0.25), "-0.25");
    EXPECT_EQ(shortestText(0.1), "0.1");
    // Negative zero prints without a minus sign.
    EXPECT_EQ(shortestText(-0.0), "0");
    EXPECT_EQ(shortestText(3300.271), "3300.271");
}

// A leading space holds the place of a minus sign, and a space always trails, so positive and
// negative numbers line up.
TEST(NumberText, SurfaceNumberKeepsThePlaceOfTheSign) {
    EXPECT_EQ(surfaceNumber(10.0), " 10 ");
    EXPECT_EQ(surfaceNumber(-5.0), "-5 ");
    EXPECT_EQ(surfaceNumber(0.0), " 0 ");
    EXPECT_EQ(surfaceNumber(-0.0), " 0 ");
    EXPECT_EQ(surfaceNumber(12.75), " 12.75 ");
}

// Volumes reach 10^10 and prices carry up to six decimals: every text is plain
// decimal, never with an exponent, whatever the magnitude.
TEST(NumberText, EveryTextIsPlainDecimalAtEveryMagnitude) {
    struct Case {
        double value;
        const char* shortest;
        const char* surface;
        const char* fixed2;
        const char* percent;
    };
    // fixedText and percentText also round half to even: 0.125 gives "0.12" and "12.5%". Tiny
    // negatives that round to zero print with no minus.
    const Case cases[] = {
        {0.000001, "0.000001", " 0.000001 ", "0.00", "0.0%"},
        {-0.000015, "-0.000015", "-0.000015 ", "0.00", "0.0%"},
        {0.0001, "0.0001", " 0.0001 ", "0.00", "0.0%"},
        {0.125, "0.125", " 0.125 ", "0.12", "12.5%"},
        {-0.375, "-0.375", "-0.375 ", "-0.38", "-37.5%"},
        {3300.271, "3300.271", " 3300.271 ", "3300.27", "330027.1%"},
        {100000, "100000", " 100000 ", "100000.00", "10000000.0%"},
        {-2500000, "-2500000", "-2500000 ", "-2500000.00", "-250000000.0%"},
        {3000000, "3000000", " 3000000 ", "3000000.00", "300000000.0%"},
        {5e8, "500000000", " 500000000 ", "500000000.00", "50000000000.0%"},
        {125894859.123, "125894859.123", " 125894859.123 ", "125894859.12", "12589485912.3%"},
        {1.5e9, "1500000000", " 1500000000 ", "1500000000.00", "150000000000.0%"},
        {-1.5e9, "-1500000000", "-1500000000 ", "-1500000000.00", "-150000000000.0%"},
        {9876543210.5, "9876543210.5", " 9876543210.5 ", "9876543210.50", "987654321050.0%"},
        {1e12, "1000000000000", " 1000000000000 ", "1000000000000.00", "100000000000000.0%"},
        {-7e11, "-700000000000", "-700000000000 ", "-700000000000.00", "-70000000000000.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(shortestText(c.value), c.shortest);
        EXPECT_EQ(surfaceNumber(c.value), c.surface);
        EXPECT_EQ(fixedText(c.value, 2), c.fixed2);
        EXPECT_EQ(percentText(c.value), c.percent);
    }
}

TEST(NumberText, FixedAndPercentTexts) {
    EXPECT_EQ(fixedText(1713.18, 3), "1713.180");
    EXPECT_EQ(fixedText(2.5, 0), "2");
    EXPECT_EQ(fixedText(3.5, 0), "4");
    // -0.0004 rounds to zero at three places and drops its sign, while -1.25 ties to the even
    // "-1.2".
    EXPECT_EQ(fixedText(-0.0004, 3), "0.000");
    EXPECT_EQ(fixedText(-1.25, 1), "-1.2");
    EXPECT_EQ(percentText(0.0523), "5.2%");
    EXPECT_EQ(percentText(-0.0049), "-0.5%");
    EXPECT_EQ(percentText(0.0), "0.0%");
    // -0.0004 is -0.04%, which rounds to "0.0%" with no sign; -0.0049 is -0.49% and gives "-0.5%".
    EXPECT_EQ(percentText(-0.0004), "0.0%");
    EXPECT_EQ(percentText(1.0), "100.0%");
}

}  // namespace
}  // namespace zorvik
