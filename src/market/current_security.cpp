#include "market/current_security.h"

namespace zorvik {

std::string titleCaption(const CurrentSecurity& security) {
    return security.name + security.code + " 多周期";
}

std::string MarketSymbol(const std::string& code) {
    if (!code.empty() && (code[0] == '0' || code[0] == '1' || code[0] == '3')) return "sz" + code;
    return "sh" + code;
}

}  // namespace zorvik
