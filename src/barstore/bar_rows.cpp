/*
 * Converts between rows of the bars table and Bar values. barOf reads a row selected with
 * kBarColumns: column 0 is the stored date, and columns 1 to 5 are open, high, low, close and
 * volume. insertBars writes bars through one prepared statement. A NULL cell reads as an empty
 * optional and an empty optional writes as NULL, so an empty volume survives the round trip.
 */
#include "barstore/bar_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "barstore/stored_date.h"

namespace zorvik {
namespace {

std::optional<double> cellOf(const SQLite::Column& column) {
    if (column.isNull()) return std::nullopt;
    return column.getDouble();
}

void bindCell(SQLite::Statement& statement, int index, const std::optional<double>& cell) {
    if (cell) {
        statement.bind(index, *cell);
    } else {
        statement.bind(index);  // NULL: an empty cell stays empty
    }
}

}  // namespace

Bar barOf(SQLite::Statement& query) {
    return Bar{dateFromStored(query.getColumn(0).getInt64()),
               cellOf(query.getColumn(1)),
               cellOf(query.getColumn(2)),
               cellOf(query.getColumn(3)),
               cellOf(query.getColumn(4)),
               cellOf(query.getColumn(5))};
}

void insertBars(SQLite::Database& db, std::int64_t seriesId, std::span<const Bar> bars) {
    SQLite::Statement insert(db,
                             "INSERT INTO bars (series_id, at, open, high, low, close, volume) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Bar& bar : bars) {
        insert.bind(1, seriesId);
        // The date is dereferenced unchecked: callers must pass sound bars, which are always
        // dated.
        insert.bind(2, storedDate(*bar.date));
        bindCell(insert, 3, bar.open);
        bindCell(insert, 4, bar.high);
        bindCell(insert, 5, bar.low);
        bindCell(insert, 6, bar.close);
        bindCell(insert, 7, bar.volume);
        insert.exec();
        // Reset lets the single prepared statement run again for the next bar; the next bar's
        // binds replace every value.
        insert.reset();
    }
}

}  // namespace zorvik
