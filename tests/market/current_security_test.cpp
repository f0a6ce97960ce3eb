/*
 * Tests building market symbols and query URLs. MarketSymbol prefixes "sz" for codes beginning 0,
 * 1 or 3 and "sh" otherwise, even for an empty code. isMarketSymbol accepts only lower-case sh or
 * sz followed by six digits. percentEncoded keeps letters, digits and -._~ and writes every other
 * byte as upper-case hex, so a symbol holding & or = cannot add query parameters.
 */
#include "market/current_security.h"

#include <gtest/gtest.h>

#include <utility>

#include "market/day_bars.h"
#include "market/minute_bars.h"

namespace zorvik {
namespace {

TEST(MarketSymbol, PrefixesShenzhenFor0_1_3AndShanghaiOtherwise) {
    const std::pair<const char*, const char*> cases[] = {
        {"000001", "sz000001"},
        {"002594", "sz002594"},
        {"159915", "sz159915"},
        {"300750", "sz300750"},
        {"600519", "sh600519"},
        {"688981", "sh688981"},
        {"510300", "sh510300"},
        {"900901", "sh900901"},
        {"200002", "sh200002"},
        {"400001", "sh400001"},
        {"700001", "sh700001"},
        {"800001", "sh800001"},
        {"", "sh"},
    };
    for (const auto& [code, symbol] : cases) EXPECT_EQ(MarketSymbol(code), symbol) << code;
}

TEST(MarketSymbol, OnlyShOrSzAndSixDigitsIsASymbol) {
    for (const char* good : {"sh000001", "sz399001", "sh688999"}) EXPECT_TRUE(isMarketSymbol(good)) << good;
    for (const char* bad :
         {"", "000001", "sh60000", "sh6000000", "SH600000", "bj430047", "sh60000a", "sh600000&", "sz 00001"})
        EXPECT_FALSE(isMarketSymbol(bad)) << bad;
}

// What goes into a query stays one value there, whatever it holds.
TEST(MarketSymbol, QueryValuesArePercentEncoded) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"sh600000", "sh600000"}, {"sh600000&scale=5", "sh600000%26scale%3D5"},
        {"a#b,c", "a%23b%2Cc"},   {"x y\"", "x%20y%22"},
        {"-._~", "-._~"},         {"\xe4\xb8\x8a", "%E4%B8%8A"},
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncoded(c.text), c.encoded) << c.text;
    // The encoded symbol is followed by the fixed parameters scale, ma and datalen.
    EXPECT_EQ(minuteBarsUrl("http://h", "sh600000&scale=5", 30),
              "http://h/quotes_service/api/json_v2.php/CN_MarketData.getKLineData?symbol=sh600000%26scale%3D5"
              "&scale=30&ma=no&datalen=320");
    // The '#' inside the symbol is encoded, while the commas that join the param fields stay
    // literal.
    EXPECT_EQ(
        dayBarsUrl("http://h", "sz0#0001", "day"),
        "http://h/ifzqgtimg/appstock/app/newfqkline/get?_var=kline_dayqfq&param=sz0%230001,day,,,320,qfq");
}

}  // namespace
}  // namespace zorvik
