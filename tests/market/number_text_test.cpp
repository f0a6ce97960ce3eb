/*
 * Pins the number-text helpers to literal values. roundHalfEven sends ties to the even neighbour.
 * shortestText writes the shortest decimal that reads back as the same double. surfaceNumber puts
 * a blank where a minus sign would stand and a blank after the number. fixedText and percentText
 * round to a set count of decimals. Several cases expect negative zero, and values that round to
 * zero, to print without a sign.
 */
#include "market/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvik {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // 0.125 to two decimals is a tie between 0.12 and 0.13 and goes to the even 0.12, while 0.375
    // goes to 0.38. 2.4999 and 2.5001 are not ties and round to the nearer integer.
    const Case cases[] = {
        {0.5, 0, 0.0},    {1.5, 0, 2.0},   {2.5, 0, 2.0},     {3.5, 0, 4.0},     {-0.5, 0, 0.0},
        {-1.5, 0, -2.0},  {-2.5, 0, -2.0}, {0.125, 2, 0.12},  {0.375, 2, 0.38},  {1713.1804, 3, 1713.18},
        {2.4999, 0, 2.0}, {2.5001, 0, 3.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    }
    EXPECT_FALSE(std::signbit(roundHalfEven(-0.4, 0))) << "no negative zero";
}

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
    EXPECT_EQ(shortestText(10.0), "10");
    EXPECT_EQ(shortestText(10.5), "10.5");
    EXPECT_EQ(shortestText(-0.25), "-0.25");
    EXPECT_EQ(shortestText(0.1), "0.1");
    EXPECT_EQ(shortestText(-0.0), "0");
    EXPECT_EQ(shortestText(3300.271), "3300.271");
}

TEST(NumberText, SurfaceNumberKeepsThePlaceOfTheSign) {
    EXPECT_EQ(surfaceNumber(10.0), " 10 ");
    EXPECT_EQ(surfaceNumber(-5.0), "-5 ");
    EXPECT_EQ(surfaceNumber(0.0), " 0 ");
    EXPECT_EQ(surfaceNumber(-0.0), " 0 ");
    EXPECT_EQ(surfaceNumber(12.75), " 12.75 ");
}

TEST(NumberText, FixedAndPercentTexts) {
    EXPECT_EQ(fixedText(1713.18, 3), "1713.180");
    // fixedText(2.5, 0) gives "2" and fixedText(3.5, 0) gives "4", so fixed texts round ties to
    // even as well.
    EXPECT_EQ(fixedText(2.5, 0), "2");
    EXPECT_EQ(fixedText(3.5, 0), "4");
    EXPECT_EQ(fixedText(-0.0004, 3), "0.000");
    EXPECT_EQ(fixedText(-1.25, 1), "-1.2");
    EXPECT_EQ(percentText(0.0523), "5.2%");
    EXPECT_EQ(percentText(-0.0049), "-0.5%");
    EXPECT_EQ(percentText(0.0), "0.0%");
    EXPECT_EQ(percentText(-0.0004), "0.0%");
    EXPECT_EQ(percentText(1.0), "100.0%");
}

}  // namespace
}  // namespace zorvik
