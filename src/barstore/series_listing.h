#pragma once

#include <cstdint>

namespace SQLite {
class Database;
}

namespace zorvik {

/// Brings the listing of one series in the series table (bar_count, oldest,
/// newest) in line with its stored bars. Every write that adds or deletes
/// bars of a series calls it inside its own transaction (the merge of a
/// reply, and any merge of older bars), so the listing always agrees with
/// the bars and the store is listed from one row per series. Reads only the
/// series' own range of the bars' primary key. Throws SQLite::Exception.
void updateSeriesListing(SQLite::Database& db, std::int64_t seriesId);

/// The same after a write that deleted `removed` bars of the series and
/// inserted `added`: the count follows them instead of being counted again
/// (a pass over every bar of a long series), the oldest and newest dates are
/// each one look-up.
void adjustSeriesListing(SQLite::Database& db, std::int64_t seriesId, int removed, int added);

/// The same for every series at once, for the schema step that adds the
/// listing to a store written before it.
void updateEverySeriesListing(SQLite::Database& db);

}  // namespace zorvik
