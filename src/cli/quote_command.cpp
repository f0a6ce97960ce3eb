/*
 * Implements the quote subcommand. Parsing fills a shared QuoteRequest, and the callback leaves a
 * run of runQuoteCommand in action. That run gathers the symbols from the command line and the
 * watchlist, downloads them in batches unless offline, stores what arrived, and fills the gaps
 * from the bar store, marking those rows as stored. Rows are kept in a map keyed by symbol while
 * they are filled, then put back in request order for printing as aligned columns or CSV. The exit
 * status is decided only after the table is written.
 */
#include "quote_command.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_settings.h"
#include "csv_output.h"
#include "exit_status.h"
#include "market/curl_fetcher.h"
#include "print_text.h"
#include "quotes/quote_change.h"
#include "quotes/quote_reader.h"
#include "quotes/quote_refresh.h"
#include "store_access.h"
#include "symbol_check.h"
#include "watchlist/watchlist.h"

namespace zorvik {
namespace {

// Options as parsed; a run needs at least one symbol or a watchlist, which the parse callback
// checks.
struct QuoteRequest {
    std::vector<std::string> symbols;
    std::optional<std::string> watchlist;
    bool csv = false;
    bool offline = false;
};

/// One row of the table.
struct QuoteRow {
    std::string symbol;
    std::optional<Quote> quote;
    bool unknown = false;  ///< the service does not list it
    bool stored = false;   ///< the stored quote, not one downloaded now
};

// Formats the quote time as "YYYY-MM-DD hh:mm:ss", for example 2024-06-14 15:00:03; the 32-byte
// buffer holds this with room to spare.
std::string timeText(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Columns of a row: symbol, name, price, change, percent, time, note.
std::vector<std::string> cellsOf(const QuoteRow& row) {
    // A row without a quote still fills all seven columns, so every line of the table has the same
    // number of cells.
    if (!row.quote) {
        return {row.symbol,
                "",
                "",
                "",
                "",
                "",
                row.unknown ? "unknown: the quote service does not list it" : "no quote"};
    }
    const Quote& q = *row.quote;
    std::vector<std::string> cells{row.symbol, q.name};
    // The change columns are filled only when quoteChange yields a value. A suspended quote shows
    // the suspended mark instead of a price, and any other quote shows its price with empty change
    // cells.
    if (const auto change = quoteChange(q)) {
        cells.insert(cells.end(), {quotePriceText(q.price), changeText(*change), percentChangeText(*change)});
    } else if (q.suspended()) {
        cells.insert(cells.end(), {"停牌", "", ""});
    } else {
        cells.insert(cells.end(), {quotePriceText(q.price), "", ""});
    }
    cells.push_back(timeText(q.time));
    cells.push_back(row.stored ? "stored" : "");
    return cells;
}

// Columns wide in terminal cells: a CJK character takes two.
std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 sequence gives its length: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. A byte that is not a lead byte is read by the same
        // rule.
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Every three- or four-byte character counts two cells. A name of four CJK characters is
        // 12 bytes and 8 cells wide, while "sh600000" is 8 cells.
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

std::string tableText(const std::vector<QuoteRow>& rows, bool csv) {
    std::vector<std::vector<std::string>> table{
        {"symbol", "name", "price", "change", "percent", "time", "note"}};
    for (const QuoteRow& row : rows) table.push_back(cellsOf(row));
    std::string out;
    if (csv) {
        for (const auto& cells : table) {
            // CSV joins the cells with commas through csvField and skips all padding; the header
            // row is the first line.
            for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + csvField(cells[i]);
            out += '\n';
        }
        return out;
    }
    // Each column is as wide as its widest cell, header included, measured in terminal cells
    // rather than bytes.
    std::vector<std::size_t> widths(table[0].size(), 0);
    for (const auto& cells : table)
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(cells[i]));
    for (const auto& cells : table) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Numbers stand right-aligned, texts left-aligned.
            const bool number = i >= 2 && i <= 4;
            // The subtraction cannot underflow, because widths[i] is at least this cell's width.
            const std::string pad(widths[i] - displayWidth(cells[i]), ' ');
            // With a price column 6 wide, "10.5" gets two spaces in front of it. The last column
            // is never padded, and any spaces left by empty trailing cells are trimmed below.
            line += number ? pad + cells[i] : cells[i] + (i + 1 < cells.size() ? pad : "");
            if (i + 1 < cells.size()) line += "  ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    }
    return out;
}

std::vector<std::string> requestedSymbols(const QuoteRequest& request) {
    // Command-line symbols come first and the watchlist's after them.
    std::vector<std::string> symbols = request.symbols;
    if (request.watchlist) {
        Watchlist watchlist;
        watchlist.MYGU(*request.watchlist);
        // Newest first, as the watchlist panel lists them.
        const auto& records = watchlist.records();
        // The records are walked back to front. Only records with a market symbol are used; the
        // others are named on standard error and left out.
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (isMarketSymbol(it->symbol)) {
                symbols.push_back(it->symbol);
            } else {
                note("watchlist record \"" + it->code + "\" skipped: no market symbol");
            }
        }
    }
    // Each once, in the order first named.
    std::vector<std::string> unique;
    // Duplicates keep their first place. For example, symbols {sh600000} and a reversed watchlist
    // of sz000001, sh600000 give sh600000, sz000001.
    for (const std::string& symbol : symbols)
        if (std::find(unique.begin(), unique.end(), symbol) == unique.end()) unique.push_back(symbol);
    return unique;
}

std::string failureWords(FetchFailure failure) {
    switch (failure) {
        case FetchFailure::TimedOut:
            return "timed out";
        case FetchFailure::NoConnection:
            return "no connection";
        // Every failure other than a time-out or a lost connection is reported with the same
        // words.
        default:
            return "the reply could not be read";
    }
}

ExitStatus runQuoteCommand(const QuoteRequest& request) {
    const std::vector<std::string> symbols = requestedSymbols(request);
    // This only happens when the watchlist yields no usable symbol, because the parse callback
    // already requires some source.
    if (symbols.empty()) return failWith(ExitStatus::Failed, "no security to quote");
    std::map<std::string, QuoteRow> rows;
    // Every symbol gets a row up front, so a symbol missing from every reply still prints a row.
    for (const std::string& symbol : symbols) rows[symbol].symbol = symbol;

    std::unique_ptr<BarStore> store;
    if (request.offline) {
        StoreToRead opened = openStoreToRead();
        store = std::move(opened.store);
        // Offline, a store that does not exist is not an error: the run goes on without a store,
        // and every row ends up without a quote. Any other opening failure has already been
        // reported.
        if (!store && !opened.missing) return ExitStatus::Failed;
    } else {
        store = openStoreToRefresh();
        CurlFetcher fetcher;
        // This flag is never set, so a download here cannot be stopped by it.
        const std::atomic<bool> never{false};
        for (const auto& batch : quoteBatches(symbols)) {
            const FetchReply reply = fetchQuotes(fetcher, cliSettings().quoteUrl, batch, never);
            if (reply.failure != FetchFailure::None) {
                note("no reply from the quote service (" + failureWords(reply.failure) +
                     "): the stored quotes are printed");
                // A failed batch leaves its rows empty; they are looked up in the store below,
                // along with any other missing rows.
                continue;
            }
            QuoteReply read = readQuotes(reply.text, batch);
            for (const std::string& line : read.notes) note(line);
            // Unknown symbols are excluded from the store lookup and print the "unknown" note.
            for (const std::string& symbol : read.unknown) rows[symbol].unknown = true;
            for (Quote& quote : read.quotes) rows[quote.symbol].quote = quote;
            // A failure to store is only reported; the downloaded quotes are still printed.
            if (store && !read.quotes.empty() && !store->storeQuotes(read.quotes))
                note("the quotes could not be stored: " + store->lastFailure());
        }
    }
    // What no reply brought comes from the store, marked so.
    std::vector<std::string> missing;
    // The missing list contains only symbols that have neither a fresh quote nor an unknown mark.
    for (const auto& [symbol, row] : rows)
        if (!row.quote && !row.unknown) missing.push_back(symbol);
    if (store && !missing.empty()) {
        if (const auto stored = store->storedQuotes(missing)) {
            for (const Quote& quote : *stored) {
                rows[quote.symbol].quote = quote;
                rows[quote.symbol].stored = true;
            }
        } else {
            note("cannot read the bar store: " + store->lastFailure());
        }
        // This runs after reading, so a store found damaged is dealt with before the run ends.
        keepStoreSound(store);
    }
    std::vector<QuoteRow> ordered;
    bool complete = true;
    for (const std::string& symbol : symbols) {
        ordered.push_back(rows[symbol]);
        // Any row without a quote, unknown or simply unanswered, makes the status Failed, as the
        // footer states.
        if (!rows[symbol].quote) complete = false;
    }
    const ExitStatus printed = printText(tableText(ordered, request.csv));
    if (printed != ExitStatus::Done) return printed;
    // A failed write takes precedence; otherwise the full table has already been printed when
    // Failed is returned.
    return complete ? ExitStatus::Done : ExitStatus::Failed;
}

}  // namespace

void addQuoteCommand(CLI::App& app, CliAction& action) {
    // The request is shared with the option bindings and both lambdas, so it outlives this
    // function, which only registers them.
    auto request = std::make_shared<QuoteRequest>();
    CLI::App* quote = app.add_subcommand(
        "quote",
        "print the last quote of each security (symbol, name, price, change, change %, time) and store it");
    quote->add_option("symbols", request->symbols, "the securities, e.g. sh600000 sz000001")
        ->type_name("SYMBOL...")
        ->check(marketSymbolCheck());
    quote->add_option("--watchlist", request->watchlist, "also the securities of a watchlist file (my.txt)")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    quote->add_flag("--csv", request->csv, "print CSV instead of aligned columns");
    quote->add_flag("--offline", request->offline, "print the stored quotes; download nothing");
    quote->footer(
        "A suspended security's price is 停牌. Exit status: 0 every security was quoted; 1 a security the "
        "service does not list, or one without a quote (others are still printed); 2 a usage error.");
    // CLI11 calls this after the subcommand's options are parsed, which is why the check for at
    // least one source is made here rather than on a single option.
    quote->callback([request, &action] {
        if (request->symbols.empty() && !request->watchlist)
            throw CLI::ValidationError("quote", "name at least one SYMBOL or --watchlist");
        // The action is only stored, not run, so a usage error leaves it unset.
        action = [request] { return runQuoteCommand(*request); };
    });
}

}  // namespace zorvik
