/*
 * Builds the quote service's day, week and month bar URL and parses its reply into a BarTable.
 * parseDayBars removes quotes, takes the bar array found by barArray, splits it into bars and lets
 * readBar map each bar's items onto a Bar. DATA_TX chains URL, fetch and parse; a reply without
 * "[[", empty text included, gives an empty table.
 */
#include "market/day_bars.h"

#include <algorithm>

#include "market/current_security.h"
#include "market/fetcher.h"
#include "market/leading_number.h"
#include "market/split_text.h"

namespace zorvik {
namespace {

// The bar array without its outer brackets: between the first and second
// "[[" (or the end), then before the first "]]". Nothing without "[[".
std::optional<std::string_view> barArray(std::string_view text) {
    std::size_t open = text.find("[[");
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(open + 2);
    // Cuts at a second "[[" first, so that a later array cannot run into this one, then at its
    // closing "]]".
    rest = rest.substr(0, rest.find("[["));
    return rest.substr(0, rest.find("]]"));
}

Bar readBar(std::string_view barText) {
    auto items = splitText(barText, ",");
    Bar bar;
    if (!items.empty()) {
        // An unreadable date leaves the cell empty rather than dropping the bar.
        if (auto date = parseDateTime(items[0])) {
            // Day, week and month bars are dated at midnight.
            bar.date = DateTime{date->year, date->month, date->day, 0, 0, 0};
        }
    }
    // Items missing at the end of a short bar become empty cells.
    auto number = [&](std::size_t item) -> std::optional<double> {
        if (item >= items.size()) return std::nullopt;
        return leadingNumber(items[item]);
    };
    // The service sends date, open, close, high, low, volume.
    bar.open = number(1);
    bar.high = number(3);
    bar.low = number(4);
    bar.close = number(2);
    bar.volume = number(5);
    return bar;
}

}  // namespace

std::string dayBarsUrl(const std::string& base, const std::string& symbol, const std::string& dayScale) {
    return dayBarsUrl(base, symbol, dayScale, "", "");
}

std::string dayBarsUrl(const std::string& base, const std::string& symbol, const std::string& dayScale,
                       const std::string& startDate, const std::string& endDate) {
    // Only the symbol is percent-encoded; scale and dates go in as given. Example: symbol sh600000
    // and scale day give param=sh600000,day,,,320,qfq.
    return base + "/ifzqgtimg/appstock/app/newfqkline/get?_var=kline_dayqfq&param=" + percentEncoded(symbol) +
           "," + dayScale + "," + startDate + "," + endDate + ",320,qfq";
}

BarTable parseDayBars(std::string_view reply) {
    std::string text(reply);
    // Quotes are removed first so dates and numbers reach the splitter as bare items between
    // commas.
    std::erase(text, '"');
    BarTable table;
    auto array = barArray(text);
    if (!array) return table;
    auto bars = splitText(*array, "],[");
    table.rows.reserve(bars.size());
    for (std::string_view barText : bars) table.rows.push_back(readBar(barText));
    return table;
}

BarTable DATA_TX(Fetcher& fetcher, const std::string& base, const std::string& symbol,
                 const std::string& dayScale) {
    return parseDayBars(fetcher.FetchText(dayBarsUrl(base, symbol, dayScale), Charset::Gb2312));
}

}  // namespace zorvik
