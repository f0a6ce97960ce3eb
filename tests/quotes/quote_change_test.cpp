#include "quotes/quote_change.h"

#include <gtest/gtest.h>

#include "quote_lines.h"
#include "quotes/quote_reader.h"

namespace zorvik {
namespace {

Quote quoteAt(double price, double previousClose) {
    Quote q;
    q.symbol = "sh600000";
    q.price = price;
    q.previousClose = previousClose;
    return q;
}

// 涨跌 and 涨幅 against literals: ties round away from zero both ways,
// falls are negative, an unchanged price is 0.00 and white.
TEST(QuoteChange, AgainstLiterals) {
    const struct {
        double price, close;
        const char* change;
        const char* percent;
        int direction;
    } cases[] = {
        {10.52, 10.41, "0.11", "1.06%", 1},    {10.41, 10.52, "-0.11", "-1.05%", -1},
        {8.01, 8.00, "0.01", "0.13%", 1},     // 0.125 %: a tie, up
        {7.99, 8.00, "-0.01", "-0.13%", -1},  // -0.125 %: a tie, down
        {8.00, 8.00, "0.00", "0.00%", 0},      {11.00, 10.00, "1.00", "10.00%", 1},
        {9.00, 10.00, "-1.00", "-10.00%", -1}, {3012.35, 2998.11, "14.24", "0.47%", 1},
        {1.235, 1.230, "0.01", "0.41%", 1},  // a fund's 0.005: a tie, up
        {1.225, 1.230, "-0.01", "-0.41%", -1}, {0.01, 100000.0, "-99999.99", "-100.00%", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " / " + std::to_string(c.close));
        const auto change = quoteChange(quoteAt(c.price, c.close));
        ASSERT_TRUE(change);
        EXPECT_EQ(changeText(*change), c.change);
        EXPECT_EQ(percentChangeText(*change), c.percent);
        EXPECT_EQ(change->direction, c.direction);
    }
}

TEST(QuoteChange, SuspendedOrWithoutACloseHasNone) {
    EXPECT_FALSE(quoteChange(quoteAt(0, 8.00)));
    EXPECT_FALSE(quoteChange(quoteAt(8.00, 0)));
}

TEST(QuoteChange, PriceTexts) {
    EXPECT_EQ(quotePriceText(10.5), "10.50");
    EXPECT_EQ(quotePriceText(3012.345), "3012.35");
    EXPECT_EQ(quotePriceText(0), "0.00");
}

// The service's own fields 31 and 32, as a real line has them, agree with
// what is computed; read here only, never at run time.
TEST(QuoteChange, AgreesWithTheServicesFields31And32) {
    const struct {
        const char* price;
        const char* close;
        const char* change;
        const char* percent;
    } lines[] = {{"10.52", "10.41", "0.11", "1.06"},
                 {"1683.00", "1700.99", "-17.99", "-1.06"},
                 {"3012.35", "2998.11", "14.24", "0.47"},
                 {"5.00", "5.00", "0.00", "0.00"}};
    for (const auto& l : lines) {
        QuoteFields fields{
            .price = l.price, .previousClose = l.close, .change = l.change, .percent = l.percent};
        const std::vector<std::string> asked{"sh600000"};
        const QuoteReply reply = readQuotes(quoteLine("sh600000", fields), asked);
        ASSERT_EQ(reply.quotes.size(), 1u);
        const auto change = quoteChange(reply.quotes[0]);
        ASSERT_TRUE(change);
        EXPECT_EQ(changeText(*change), l.change);
        EXPECT_EQ(percentChangeText(*change), std::string(l.percent) + "%");
    }
}

}  // namespace
}  // namespace zorvik
