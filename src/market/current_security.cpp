/*
 * Small text helpers for security symbols: choosing and checking the market prefix,
 * percent-encoding for URL queries, and the title caption.
 */
#include "market/current_security.h"

namespace zorvik {

std::string titleCaption(const CurrentSecurity& security) {
    return security.name + security.code + " 多周期";
}

std::string MarketSymbol(const std::string& code) {
    // Example: "000001" gives "sz000001", "600000" gives "sh600000", and an empty code gives "sh".
    if (!code.empty() && (code[0] == '0' || code[0] == '1' || code[0] == '3')) return "sz" + code;
    return "sh" + code;
}

bool isMarketSymbol(std::string_view symbol) {
    // Case-sensitive and exact in length: "SH600000" and "sh60000" both fail.
    if (symbol.size() != 8 || !(symbol.starts_with("sh") || symbol.starts_with("sz"))) return false;
    for (char c : symbol.substr(2)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Example: a space becomes %20, and each byte of a multi-byte UTF-8 character is
            // written as its own %XX.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace zorvik
