#include "market/minute_bars.h"

#include <algorithm>

#include "market/current_security.h"
#include "market/fetcher.h"
#include "market/leading_number.h"
#include "market/split_text.h"

namespace zorvik {
namespace {

constexpr std::string_view kColonQuote = ":\"";

// The value of one "key":"value" field: the text after the first colon-quote
// pair up to the next one or the end; nothing when the field has no pair.
std::optional<std::string_view> fieldValue(std::string_view field) {
    auto pieces = splitText(field, kColonQuote);
    if (pieces.size() < 2) return std::nullopt;
    return pieces[1];
}

Bar readRecord(std::string_view record) {
    auto fields = splitText(record, ",");
    Bar bar;
    if (!fields.empty()) {
        if (auto value = fieldValue(fields[0])) {
            std::string text(*value);
            std::erase(text, '"');
            bar.date = parseDateTime(text);
        }
    }
    std::optional<double>* columns[] = {&bar.open, &bar.high, &bar.low, &bar.close, &bar.volume};
    for (std::size_t c = 1; c <= 5; ++c) {
        auto value = c < fields.size() ? fieldValue(fields[c]) : std::nullopt;
        *columns[c - 1] = value ? leadingNumber(*value) : 0.0;
    }
    return bar;
}

}  // namespace

std::string minuteBarsUrl(const std::string& base, const std::string& symbol, int minuteScale) {
    return base +
           "/quotes_service/api/json_v2.php/CN_MarketData.getKLineData?symbol=" + percentEncoded(symbol) +
           "&scale=" + std::to_string(minuteScale) + "&ma=no&datalen=320";
}

BarTable parseMinuteBars(std::string_view reply) {
    BarTable table;
    // A reply without any key-value pair ("null", "[]", an error page) holds
    // no bar at all; reading it as one record would invent a bar of zeros.
    if (reply.find(kColonQuote) == std::string_view::npos) return table;
    auto records = splitText(reply, "},{");
    table.rows.reserve(records.size());
    for (std::string_view record : records) table.rows.push_back(readRecord(record));
    return table;
}

BarTable DATA(Fetcher& fetcher, const std::string& base, const std::string& symbol, int minuteScale) {
    return parseMinuteBars(fetcher.FetchText(minuteBarsUrl(base, symbol, minuteScale), Charset::Gb2312));
}

}  // namespace zorvik
