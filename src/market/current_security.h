#pragma once

#include <string>

namespace zorvik {

/// The security on screen. Symbol is what the readers send ("sh000001").
struct CurrentSecurity {
    std::string code = "000001";
    std::string symbol = "sh000001";
    std::string name = "上证指数";
};

/// "sz" + code when the code starts with 0, 1 or 3, else "sh" + code.
std::string MarketSymbol(const std::string& code);

/// Caption of the title menu item: name, code and " 多周期" run together.
std::string titleCaption(const CurrentSecurity& security);

}  // namespace zorvik
