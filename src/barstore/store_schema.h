#pragma once

namespace SQLite {
class Database;
}

namespace zorvik {

/// The schema version this build writes, kept in PRAGMA user_version:
/// the number of migration steps (see store_schema.cpp), the last being the
/// alerts' tables. Version 0 is a new, empty file.
inline constexpr int kStoreSchemaVersion = 6;

/// The first versions with each series' listing (count, oldest, newest)
/// and with the mark of a series' start; older stores are read without them.
inline constexpr int kSeriesListingSchemaVersion = 2;
inline constexpr int kSeriesStartSchemaVersion = 3;
/// The first version with the table of last quotes (step addQuotes); a
/// store of an earlier version, read as it is, holds no quotes.
inline constexpr int kQuotesSchemaVersion = 4;
/// The first version with the drawings table (step addDrawings); an earlier
/// store, read as it is, holds no drawings.
inline constexpr int kDrawingsSchemaVersion = 5;
/// The first version with the alerts and their events (step addAlerts); an
/// earlier store, read as it is, holds none.
inline constexpr int kAlertsSchemaVersion = 6;

/// Brings a store of an older version (0: a new file) up to `target` (this
/// build's version unless a test or benchmark makes a store as an earlier
/// release left it), one step per version, inside one write transaction,
/// and records the new version. Returns the version found before. A store
/// of a newer version is left as it is and its version returned; the caller
/// must not use it. Throws SQLite::Exception when the file cannot be read or
/// written.
int upgradeStoreSchema(SQLite::Database& db, int target = kStoreSchemaVersion);

}  // namespace zorvik
