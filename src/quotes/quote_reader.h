#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "market/quote.h"

namespace zorvik {

/// The quote service answers at most this many codes in one request.
inline constexpr std::size_t kQuotesPerRequest = 60;

/// The symbols to ask for, in requests of at most kQuotesPerRequest: each
/// market symbol once, in the order given; anything that is not a market
/// symbol ("sh"/"sz" and six digits) is left out, so it never reaches a URL.
std::vector<std::vector<std::string>> quoteBatches(std::span<const std::string> symbols);

/// "{base}/q=sh600000,sz000001": the URL of one batch. Nothing when the batch
/// is empty, longer than kQuotesPerRequest or holds anything but market symbols.
std::optional<std::string> quoteUrl(const std::string& base, std::span<const std::string> batch);

/// What one reply of the quote service held, for the symbols it was asked.
struct QuoteReply {
    /// The sound lines of symbols asked, in the reply's order, each symbol once.
    std::vector<Quote> quotes;
    /// Symbols asked that the service does not know: no line of their own
    /// (it answers v_pv_none_match="1" instead) or an empty one.
    std::vector<std::string> unknown;
    /// One line per line skipped, saying which and why ("sh600000: the time
    /// is no time"); a line of a symbol not asked is skipped too.
    std::vector<std::string> notes;
};

/// Reads a reply, already decoded from GBK to UTF-8: one statement per line,
/// v_sh600000="1~浦发银行~600000~10.52~…"; fields by position, separated by
/// "~": 1 name, 2 code, 3 price, 4 previous close, 5 open, 6 volume (lots),
/// 30 time YYYYMMDDhhmmss, 33 high, 34 low, 37 amount (万元). A line is
/// sound when it has every field up to 37, its code is the six digits of
/// the symbol it is keyed by, every number used is a plain decimal number
/// from 0 up to 10^12, its time is a real date and time, and its name is
/// not empty and holds no character that failed to decode and no control
/// character; other lines are skipped with a note. A quote is only ever
/// taken for the symbol its line names. Never throws, whatever the text.
QuoteReply readQuotes(std::string_view text, std::span<const std::string> asked);

}  // namespace zorvik
