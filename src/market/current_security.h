#pragma once

#include <string>
#include <string_view>

namespace zorvik {

/// The security on screen. Symbol is what the readers send ("sh000001").
struct CurrentSecurity {
    std::string code = "000001";
    std::string symbol = "sh000001";
    std::string name = "上证指数";
};

/// Whether `symbol` is a market prefix "sh" or "sz" followed by six digits,
/// the only form the services know; checked wherever a symbol enters.
bool isMarketSymbol(std::string_view symbol);

/// `text` with every byte but letters, digits and "-._~" written as %XX, so
/// that it stays one value inside a URL's query.
std::string percentEncoded(std::string_view text);

/// "sz" + code when the code starts with 0, 1 or 3, else "sh" + code.
std::string MarketSymbol(const std::string& code);

/// Caption of the title menu item: name, code and " 多周期" run together.
std::string titleCaption(const CurrentSecurity& security);

}  // namespace zorvik
