/*
 * Reads a quote service's reply of lines shaped v_SYMBOL="fields separated by ~"; into Quote
 * values, and builds the symbol batches and request URLs for asking it. readQuotes checks each
 * line's shape and key against the symbols asked, then hands the body to quoteOf. quoteOf reads
 * fixed field positions through plainNumber and quoteTime and checks the result with isSoundQuote.
 * Each line that goes unused leaves a note, and each asked market symbol with no line, or with an
 * empty one, is listed once as unknown, in the order asked.
 */
#include "quotes/quote_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "market/current_security.h"
#include "market/split_text.h"

namespace zorvik {
namespace {

// These are positions in the ~-separated body. Field 0 is never read, and the body must reach
// kAmountField, the highest, before any field is read.
constexpr std::size_t kNameField = 1;
constexpr std::size_t kCodeField = 2;
constexpr std::size_t kPriceField = 3;
constexpr std::size_t kPreviousCloseField = 4;
constexpr std::size_t kOpenField = 5;
constexpr std::size_t kVolumeField = 6;
constexpr std::size_t kTimeField = 30;
constexpr std::size_t kHighField = 33;
constexpr std::size_t kLowField = 34;
constexpr std::size_t kAmountField = 37;

// Only spaces, tabs and carriage returns are stripped, so a line that ended in \r\n still ends
// with its semicolon or quote.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A plain decimal number: digits with at most one point, an optional minus
// in front (read, then refused as negative), nothing else.
std::optional<double> plainNumber(std::string_view text) {
    // Refusing every character but digits, points and minus keeps out exponents, plus signs and
    // words such as inf. from_chars must then consume the whole text, so "1.2.3", read only as far
    // as "1.2", is refused.
    if (text.empty() || text.size() > 32) return std::nullopt;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<DateTime> quoteTime(std::string_view text) {
    // Fourteen digits are read as a four-digit year followed by two digits each for month, day,
    // hour, minute and second. isCalendarDateTime refuses impossible values.
    if (text.size() != 14 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const DateTime time{digits(0, 4), digits(4, 2), digits(6, 2), digits(8, 2), digits(10, 2), digits(12, 2)};
    if (!isCalendarDateTime(time)) return std::nullopt;
    return time;
}

// The quote of one line's body, or why it is not sound.
std::optional<Quote> quoteOf(const std::string& symbol, std::string_view body, std::string& why) {
    const std::vector<std::string_view> fields = splitText(body, "~");
    // With fewer than kAmountField + 1 fields, some indexed field is absent. For example, 20
    // fields give the note "fields missing (20 of at least 38)".
    if (fields.size() <= kAmountField) {
        why = "fields missing (" + std::to_string(fields.size()) + " of at least " +
              std::to_string(kAmountField + 1) + ")";
        return std::nullopt;
    }
    // The symbol's first two characters are dropped before it is compared with the code field.
    if (fields[kCodeField] != std::string_view(symbol).substr(2)) {
        why = "the code is not the symbol's";
        return std::nullopt;
    }
    if (!isQuoteName(fields[kNameField])) {
        why = "the name is not readable text";
        return std::nullopt;
    }
    Quote quote;
    quote.symbol = symbol;
    quote.name = std::string(fields[kNameField]);
    const struct {
        std::size_t field;
        double Quote::*member;
        const char* what;
    } numbers[] = {{kPriceField, &Quote::price, "price"},
                   {kPreviousCloseField, &Quote::previousClose, "previous close"},
                   {kOpenField, &Quote::open, "open"},
                   {kVolumeField, &Quote::volume, "volume"},
                   {kHighField, &Quote::high, "high"},
                   {kLowField, &Quote::low, "low"},
                   {kAmountField, &Quote::amount, "amount"}};
    // Each number must be plain, non-negative and at most kLargestQuoteNumber. The first number
    // that fails names itself in the reason.
    for (const auto& number : numbers) {
        const std::optional<double> value = plainNumber(fields[number.field]);
        if (!value || *value < 0 || *value > kLargestQuoteNumber) {
            why = std::string("the ") + number.what + " is no number from 0 up";
            return std::nullopt;
        }
        // A parsed "-0" passes the negative check, since -0 < 0 is false, and is stored here as
        // +0.
        quote.*number.member = *value == 0 ? 0.0 : *value;  // no -0
    }
    const std::optional<DateTime> time = quoteTime(fields[kTimeField]);
    if (!time) {
        why = "the time is no time";
        return std::nullopt;
    }
    quote.time = *time;
    if (!isSoundQuote(quote)) {
        why = "the quote is not sound";
        return std::nullopt;
    }
    return quote;
}

// A printable excerpt of a line for a note: hostile lines can be long or
// binary; the cut never splits a character.
std::string excerpt(std::string_view line) {
    // The excerpt takes at most 40 bytes. If the cut falls on a UTF-8 continuation byte
    // (10xxxxxx), it moves back to that character's first byte, so the whole character is left
    // out.
    std::size_t cut = std::min<std::size_t>(line.size(), 40);
    while (cut < line.size() && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    std::string out;
    // Control bytes and DEL become '?', so a note stays one printable line.
    for (char c : line.substr(0, cut)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (cut < line.size()) out += "…";
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> quoteBatches(std::span<const std::string> symbols) {
    std::vector<std::vector<std::string>> batches;
    std::set<std::string> seen;
    for (const std::string& symbol : symbols) {
        // Non-market and repeated symbols are dropped, and the rest fill batches of
        // kQuotesPerRequest in order. For example, with a size of 60, 130 symbols give batches of
        // 60, 60 and 10.
        if (!isMarketSymbol(symbol) || !seen.insert(symbol).second) continue;
        if (batches.empty() || batches.back().size() == kQuotesPerRequest) batches.emplace_back();
        batches.back().push_back(symbol);
    }
    return batches;
}

std::optional<std::string> quoteUrl(const std::string& base, std::span<const std::string> batch) {
    if (batch.empty() || batch.size() > kQuotesPerRequest) return std::nullopt;
    std::string url = base + "/q=";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!isMarketSymbol(batch[i])) return std::nullopt;
        if (i > 0) url += ',';
        url += batch[i];
    }
    return url;
}

QuoteReply readQuotes(std::string_view text, std::span<const std::string> asked) {
    QuoteReply reply;
    // Only market symbols are asked: anything else never gets a quote.
    std::set<std::string, std::less<>> askedSet;
    for (const std::string& symbol : asked)
        if (isMarketSymbol(symbol)) askedSet.insert(symbol);
    std::set<std::string, std::less<>> answered;  // a line of their own, sound or not
    std::set<std::string, std::less<>> empty;     // an empty line of their own
    for (std::string_view line : splitText(text, "\n")) {
        line = trimmed(line);
        if (line.empty()) continue;
        // v_KEY="BODY"; with the body free of quotes.
        const std::size_t equals = line.find('=');
        // The closing quote: the last character, or the one before a final ";".
        const std::size_t tail = line.ends_with(";") ? 2 : 1;
        // tail counts the closing quote plus any final ";". For v_ab="x"; the size is 9, equals is
        // 4 and tail is 2, so line[5] and line[7] are the quotes and the body is the 1 character
        // at 6.
        const bool shaped = line.starts_with("v_") && equals != std::string_view::npos &&
                            line.size() >= equals + 2 + tail && line[equals + 1] == '"' &&
                            line[line.size() - tail] == '"';
        const std::string_view body =
            shaped ? line.substr(equals + 2, line.size() - equals - 2 - tail) : std::string_view();
        // The key is read even from a misshapen line, so a broken line can still be charged to the
        // symbol it names.
        const std::string_view key =
            line.starts_with("v_") && equals != std::string_view::npos ? line.substr(2, equals - 2) : "";
        // A broken line counts as its asked symbol's answer only the first time. After that the
        // symbol is not listed as unknown, and a later good line for it is skipped as a second
        // line.
        if (!shaped || body.find('"') != std::string_view::npos) {
            // A broken line of a symbol asked is that symbol's answer, skipped.
            if (askedSet.contains(key) && answered.insert(std::string(key)).second) {
                reply.notes.push_back(std::string(key) + ": the line is skipped, not one statement");
            } else {
                reply.notes.push_back("an unreadable line skipped: " + excerpt(line));
            }
            continue;
        }
        if (key == "pv_none_match") continue;  // an unknown code's answer, which does not say which
        const std::string symbol(key);
        if (!askedSet.contains(key)) {
            reply.notes.push_back("a line of a symbol not asked skipped: " + excerpt(line));
            continue;
        }
        if (!answered.insert(symbol).second) {
            reply.notes.push_back(symbol + ": a second line skipped");
            continue;
        }
        // An empty body counts as an answer, so a later line is still refused, but it lists the
        // symbol as unknown at the end.
        if (body.empty()) {
            empty.insert(symbol);
            continue;
        }
        std::string why;
        if (std::optional<Quote> quote = quoteOf(symbol, body, why)) {
            reply.quotes.push_back(std::move(*quote));
        } else {
            reply.notes.push_back(symbol + ": the line is skipped, " + why);
        }
    }
    std::set<std::string, std::less<>> listed;
    // Unknown symbols are listed in the order asked, each once, with non-market ones skipped as
    // askedSet skipped them.
    for (const std::string& symbol : asked) {
        if (!isMarketSymbol(symbol) || !listed.insert(symbol).second) continue;
        if (!answered.contains(symbol) || empty.contains(symbol)) reply.unknown.push_back(symbol);
    }
    return reply;
}

}  // namespace zorvik
