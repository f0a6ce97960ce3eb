/*
 * Tests for two text helpers. leadingNumber reads the number at the start of a reply item and
 * gives 0 when none is there. splitText cuts text at each copy of a separator into views of its
 * pieces.
 */
#include "market/leading_number.h"

#include <gtest/gtest.h>

#include <string>

#include "market/split_text.h"

namespace zorvik {
namespace {

// A sign is optional, then digits with at most one dot; reading stops at a second dot or an
// exponent, so "1e5" reads 1. A leading space, nan and inf give 0, and so does a value too large
// or too small for a double, such as 400 nines.
TEST(LeadingNumber, ReadsTheLongestLeadingDecimalNumber) {
    struct Case {
        std::string text;
        double expected;
    };
    const Case cases[] = {
        {"1713.180", 1713.18},
        {"3300.000\"}]", 3300.0},
        {"800\"}]", 800.0},
        {"13363187\"", 13363187.0},
        {"-5.5abc", -5.5},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.2.3", 1.2},
        {"1e5", 1.0},
        {"20.97", 20.97},
        {"12345678901234567890", 12345678901234567890.0},
        {"", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"-.", 0.0},
        {" 12", 0.0},
        {"nan", 0.0},
        {"inf", 0.0},
        {std::string(400, '9'), 0.0},
        {"0." + std::string(400, '0') + "1", 0.0},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a long digit string need only
    // round near the written value.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.expected) << c.text;
}

// Empty text gives no pieces at all, while "null" with no separator is a single piece.
TEST(SplitText, EmptyTextHasNoPiecesAndEveryOtherTextOneMoreThanSeparators) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(splitText("", "},{"), Pieces{});
    EXPECT_EQ(splitText("null", "},{"), Pieces{"null"});
    EXPECT_EQ(splitText("a},{b},{c", "},{"), (Pieces{"a", "b", "c"}));
    // A separator at either end keeps an empty piece there, so "},{" alone splits into two empty
    // pieces.
    EXPECT_EQ(splitText("},{", "},{"), (Pieces{"", ""}));
    EXPECT_EQ(splitText("a,,b,", ","), (Pieces{"a", "", "b", ""}));
}

}  // namespace
}  // namespace zorvik
