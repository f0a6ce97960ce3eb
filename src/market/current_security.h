#pragma once

#include <string>

namespace zorvik {

/// The security on screen. Symbol is what the readers send ("sh000001").
struct CurrentSecurity {
    std::string code = "000001";
    std::string symbol = "sh000001";
    std::string name = "上证指数";
};

/// Caption of the title menu item: name, code and " 多周期" run together.
std::string titleCaption(const CurrentSecurity& security);

}  // namespace zorvik
