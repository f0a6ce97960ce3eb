#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "market/bar_table.h"
#include "market/fetcher.h"

namespace zorvik::fuzz {

/// A reader's table holds real calendar dates and finite numbers only, and
/// never more rows than the reply has bytes.
inline void requireSaneBars(const BarTable& table, std::string_view reply) {
    require(table.rows.size() <= reply.size(), "no more rows than reply bytes");
    for (const Bar& bar : table.rows) {
        for (const std::optional<double>& cell : {bar.open, bar.high, bar.low, bar.close, bar.volume}) {
            require(!cell || std::isfinite(*cell), "every cell is finite");
        }
        if (bar.date) {
            const DateTime& d = *bar.date;
            require(d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31,
                    "a date is a calendar date");
            require(d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 &&
                        d.second <= 59,
                    "a time is a time of day");
        }
    }
}

/// Decodes the raw reply both ways the fetcher can; both results must be
/// valid UTF-8, and text that already is valid UTF-8 must pass unchanged.
/// Returns the GBK reading, which is what the readers get from the services.
inline std::string requireDecodedReply(std::string_view raw) {
    const std::string utf8 = DecodeText(raw, Charset::Utf8);
    require(isValidUtf8(utf8), "UTF-8 decoding gives valid UTF-8");
    if (isValidUtf8(raw)) require(utf8 == raw, "valid UTF-8 passes unchanged");
    std::string gbk = DecodeText(raw, Charset::Gb2312);
    require(isValidUtf8(gbk), "GBK decoding gives valid UTF-8");
    return gbk;
}

}  // namespace zorvik::fuzz
