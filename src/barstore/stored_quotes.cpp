// The table of last quotes: written by storeQuotes, read by storedQuotes.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>

#include "barstore/bar_store.h"
#include "barstore/store_schema.h"
#include "barstore/stored_date.h"
#include "barstore/write_at_path.h"

namespace zorvik {
namespace {

// The order of these columns is the order quoteOf reads them in (0 to 9) and the order the insert
// binds them in (1 to 10).
constexpr const char* kQuoteColumns =
    "symbol, name, at, price, previous_close, open, high, low, volume, amount";

// Reads one row in kQuoteColumns order. The stored YYYYMMDDhhmmss integer is turned back into a
// date-time.
Quote quoteOf(SQLite::Statement& row) {
    Quote quote;
    quote.symbol = row.getColumn(0).getString();
    quote.name = row.getColumn(1).getString();
    quote.time = dateFromStored(row.getColumn(2).getInt64());
    quote.price = row.getColumn(3).getDouble();
    quote.previousClose = row.getColumn(4).getDouble();
    quote.open = row.getColumn(5).getDouble();
    quote.high = row.getColumn(6).getDouble();
    quote.low = row.getColumn(7).getDouble();
    quote.volume = row.getColumn(8).getDouble();
    quote.amount = row.getColumn(9).getDouble();
    return quote;
}

}  // namespace

bool BarStore::storeQuotes(std::span<const Quote> quotes) {
    // Only quotes that pass isSoundQuote are stored. If none pass, the method reports success
    // without touching the file.
    std::vector<Quote> sound;
    std::copy_if(quotes.begin(), quotes.end(), std::back_inserter(sound), isSoundQuote);
    if (sound.empty()) return true;
    return writeAtPath(
        [&] {
            try {
                SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
                // The upsert keeps the newer quote per symbol. Because of `excluded.at >=
                // quotes.at`, a quote taken at 09:30 does not overwrite one stored from 15:00 of
                // the same day, while an equal time does replace it. If a symbol appears twice in
                // one call, both rows are applied in turn under that same rule.
                SQLite::Statement insert(
                    *m_db, std::string("INSERT INTO quotes (") + kQuoteColumns +
                               ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                               "ON CONFLICT (symbol) DO UPDATE SET name = excluded.name, at = excluded.at, "
                               "price = excluded.price, previous_close = excluded.previous_close, "
                               "open = excluded.open, high = excluded.high, low = excluded.low, "
                               "volume = excluded.volume, amount = excluded.amount "
                               "WHERE excluded.at >= quotes.at");
                for (const Quote& quote : sound) {
                    insert.bind(1, quote.symbol);
                    insert.bind(2, quote.name);
                    insert.bind(3, storedDate(quote.time));
                    insert.bind(4, quote.price);
                    insert.bind(5, quote.previousClose);
                    insert.bind(6, quote.open);
                    insert.bind(7, quote.high);
                    insert.bind(8, quote.low);
                    insert.bind(9, quote.volume);
                    insert.bind(10, quote.amount);
                    insert.exec();
                    // Resetting lets the prepared statement run again; the next quote's binds
                    // replace every value.
                    insert.reset();
                }
                transaction.commit();
                return true;
            } catch (const SQLite::Exception& e) {
                failed(e, e.getErrorCode());
                return false;
            }
        },
        [](const std::string&) { return false; });
}

// An empty list of symbols returns every stored quote, in symbol order. Otherwise each symbol is
// looked up. Symbols with no row, and rows that fail isSoundQuote, add nothing.
std::optional<std::vector<Quote>> BarStore::storedQuotes(std::span<const std::string> symbols) {
    // A store of an earlier schema, read as it is, has no quotes table.
    if (m_version < kQuotesSchemaVersion) return std::vector<Quote>{};
    try {
        std::vector<Quote> found;
        auto keep = [&](SQLite::Statement& query) {
            while (query.executeStep()) {
                Quote quote = quoteOf(query);
                // Rows read back pass the rule every reply passes.
                if (isSoundQuote(quote)) found.push_back(std::move(quote));
            }
        };
        if (symbols.empty()) {
            SQLite::Statement query(*m_db,
                                    std::string("SELECT ") + kQuoteColumns + " FROM quotes ORDER BY symbol");
            keep(query);
        } else {
            // One read transaction for every lookup: alone, each would take
            // and drop the file's read lock, several times the lookup's cost
            // (a long watchlist asks for thousands at start).
            SQLite::Transaction snapshot(*m_db, SQLite::TransactionBehavior::DEFERRED);
            SQLite::Statement query(*m_db,
                                    std::string("SELECT ") + kQuoteColumns + " FROM quotes WHERE symbol = ?");
            for (const std::string& symbol : symbols) {
                query.bind(1, symbol);
                keep(query);
                query.reset();
            }
            // The transaction is only read from, so committing it just releases the read lock.
            snapshot.commit();
            // A symbol asked for twice is found twice. Sorting makes the order match the
            // all-quotes branch, and unique then drops the repeats. Example: B, A, B gives A, B.
            std::sort(found.begin(), found.end(),
                      [](const Quote& a, const Quote& b) { return a.symbol < b.symbol; });
            found.erase(std::unique(found.begin(), found.end(),
                                    [](const Quote& a, const Quote& b) { return a.symbol == b.symbol; }),
                        found.end());
        }
        return found;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

}  // namespace zorvik
