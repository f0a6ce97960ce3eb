#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "market/curl_fetcher.h"
#include "market/split_text.h"
#include "quotes/quote_change.h"
#include "quotes/quote_refresh.h"
#include "support/fake_market_process.h"

namespace zorvik {
namespace {

// The stand-in's quote service as the contract the reader is held to: 60
// codes in one request; every line it sends for a known code is read, 涨跌
// and 涨幅 computed from price and previous close equal its own fields 31
// and 32 (read here only, never by the program), the suspended code reads as
// such and the unknown one as unknown.
TEST(StandInQuotes, ComputedChangesAgreeWithFields31And32) {
    FakeMarketProcess market;
    CurlFetcher fetcher;
    std::vector<std::string> symbols{"sh000001", "sz399001", "sh600004", "sh999999"};
    for (int i = 0; symbols.size() < kQuotesPerRequest; ++i)
        symbols.push_back("sh" + std::to_string(600005 + i));
    const std::atomic<bool> never{false};
    const FetchReply reply = fetchQuotes(fetcher, market.baseUrl(), symbols, never);
    ASSERT_EQ(reply.failure, FetchFailure::None);
    const QuoteReply read = readQuotes(reply.text, symbols);
    EXPECT_TRUE(read.notes.empty()) << read.notes.front();
    EXPECT_EQ(read.unknown, std::vector<std::string>{"sh999999"});
    ASSERT_EQ(read.quotes.size(), symbols.size() - 1);
    int compared = 0;
    for (const std::string_view line : splitText(reply.text, "\n")) {
        if (!line.starts_with("v_sh") && !line.starts_with("v_sz")) continue;
        const std::string symbol(line.substr(2, 8));
        const std::vector<std::string_view> fields = splitText(line.substr(12, line.size() - 14), "~");
        ASSERT_GT(fields.size(), 37u) << symbol;
        const auto quote = std::find_if(read.quotes.begin(), read.quotes.end(),
                                        [&](const Quote& q) { return q.symbol == symbol; });
        ASSERT_NE(quote, read.quotes.end()) << symbol;
        if (symbol == "sh600004") {
            EXPECT_TRUE(quote->suspended());
            EXPECT_FALSE(quoteChange(*quote));
            continue;
        }
        const auto change = quoteChange(*quote);
        ASSERT_TRUE(change) << symbol;
        EXPECT_EQ(changeText(*change), fields[31]) << symbol;
        EXPECT_EQ(percentChangeText(*change), std::string(fields[32]) + "%") << symbol;
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(kQuotesPerRequest) - 2);
}

}  // namespace
}  // namespace zorvik
