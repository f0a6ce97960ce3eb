#include "market/current_security.h"

#include <gtest/gtest.h>

#include <utility>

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

}  // namespace
}  // namespace zorvik
