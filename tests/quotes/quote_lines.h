#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "market/trading_clock.h"

namespace zorvik {

/// The fields of one line of the quote service, by position, as a test
/// shapes them (see readQuotes): 50 fields, the used ones set from the
/// arguments, the rest zeros as the service sends for fields it leaves unset.
struct QuoteFields {
    std::string name = "浦发银行";
    std::string code = "600000";
    std::string price = "10.52";
    std::string previousClose = "10.41";
    std::string open = "10.43";
    std::string volume = "364231";
    std::string time = "20261211150003";
    std::string change = "0.11";
    std::string percent = "1.06";
    std::string high = "10.58";
    std::string low = "10.40";
    std::string amount = "38205.17";
    int fieldCount = 50;

    std::vector<std::string> fields() const {
        std::vector<std::string> f(static_cast<std::size_t>(fieldCount), "0");
        auto set = [&](std::size_t i, const std::string& v) {
            if (i < f.size()) f[i] = v;
        };
        set(0, "1");
        set(1, name);
        set(2, code);
        set(3, price);
        set(4, previousClose);
        set(5, open);
        set(6, volume);
        set(30, time);
        set(31, change);
        set(32, percent);
        set(33, high);
        set(34, low);
        set(37, amount);
        return f;
    }
};

/// Monday 2026-12-14 at hour:minute China Standard Time.
inline UnixSeconds chinaTime(int hour, int minute) {
    using namespace std::chrono;
    return (sys_days{2026y / December / 14} + hours{hour - 8} + minutes{minute}).time_since_epoch() / 1s;
}

/// v_SYMBOL="f0~f1~…"; for the fields given.
inline std::string quoteLine(const std::string& symbol, const QuoteFields& fields) {
    std::string body;
    const std::vector<std::string> f = fields.fields();
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i > 0) body += '~';
        body += f[i];
    }
    return "v_" + symbol + "=\"" + body + "\";\n";
}

}  // namespace zorvik
