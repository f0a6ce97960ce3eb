// The quote reader on arbitrary reply bytes, raw and as the fetcher decodes
// them (GBK): a quote only ever for a symbol asked and named by its own line,
// every quote sound, each symbol once, the change computed for every quote.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bar_checks.h"
#include "quotes/quote_change.h"
#include "quotes/quote_reader.h"

using namespace zorvik;

namespace {

void requireQuotes(std::string_view reply, const std::vector<std::string>& asked) {
    const QuoteReply read = readQuotes(reply, asked);
    std::set<std::string> seen;
    for (const Quote& quote : read.quotes) {
        fuzz::require(std::count(asked.begin(), asked.end(), quote.symbol) > 0, "a quote of a symbol asked");
        fuzz::require(seen.insert(quote.symbol).second, "each symbol quoted once");
        fuzz::require(isSoundQuote(quote), "every quote sound");
        fuzz::require(fuzz::isValidUtf8(quote.name) || !fuzz::isValidUtf8(reply), "names stay UTF-8");
        // Its own line names it: "v_" + symbol + "=" stands in the reply.
        fuzz::require(reply.find("v_" + quote.symbol + "=\"") != std::string_view::npos,
                      "a quote only from its symbol's line");
        if (const auto change = quoteChange(quote)) {
            fuzz::require(!changeText(*change).empty() && percentChangeText(*change).back() == '%',
                          "the change prints");
        }
        fuzz::require(!quotePriceText(quote.price).empty(), "the price prints");
    }
    for (const std::string& symbol : read.unknown)
        fuzz::require(std::count(asked.begin(), asked.end(), symbol) > 0 && !seen.contains(symbol),
                      "an unknown symbol was asked and has no quote");
    for (const std::string& note : read.notes) fuzz::require(!note.empty(), "notes say something");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The symbols asked: those the seeds use, and one that is not a symbol.
    const std::vector<std::string> asked{"sh600000", "sz000001", "sh000001", "sz399001",
                                         "sh600004", "sh999999", "sh60000x"};
    const std::string decoded = fuzz::requireDecodedReply(raw);
    requireQuotes(raw, asked);
    requireQuotes(decoded, asked);
    return 0;
}
