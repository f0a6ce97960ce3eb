#pragma once

#include <string>

namespace zorvik {

/// One watchlist record; the same three fields as CurrentSecurity, UTF-8.
struct WatchRecord {
    std::string code;    ///< "000001"
    std::string name;    ///< "上证指数"
    std::string symbol;  ///< "sh000001"; the record's identity
    bool operator==(const WatchRecord&) const = default;
};

}  // namespace zorvik
