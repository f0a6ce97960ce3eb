#include "barstore/store_schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <array>
#include <string>

#include "barstore/series_listing.h"

namespace zorvik {
namespace {

// A series is one symbol at one period; its bars are keyed by series and
// date (stored as YYYYMMDDhhmmss), so a period's bars lie together in date
// order and the table needs no separate row id.
void createVersion1(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE series ("
        " id INTEGER PRIMARY KEY,"
        " symbol TEXT NOT NULL,"
        " period TEXT NOT NULL,"
        " refreshed_at INTEGER NOT NULL,"  // seconds since 1970-01-01 UTC
        " UNIQUE (symbol, period));"
        "CREATE TABLE bars ("
        " series_id INTEGER NOT NULL,"
        " at INTEGER NOT NULL,"
        " open REAL NOT NULL,"
        " high REAL NOT NULL,"
        " low REAL NOT NULL,"
        " close REAL NOT NULL,"
        " volume REAL,"
        " PRIMARY KEY (series_id, at)) WITHOUT ROWID;");
}

// Version 2 lists each series where its bars are kept: how many and the
// dates of the oldest and newest, so that the store is listed from one row
// per series instead of a pass over every bar.
void addSeriesListing(SQLite::Database& db) {
    db.exec(
        "ALTER TABLE series ADD COLUMN bar_count INTEGER NOT NULL DEFAULT 0;"
        "ALTER TABLE series ADD COLUMN oldest INTEGER;"  // YYYYMMDDhhmmss, as bars.at
        "ALTER TABLE series ADD COLUMN newest INTEGER;");
    updateEverySeriesListing(db);
}

// Version 3: where a series' oldest stored bar is the first bar the service
// has (a page of older bars brought nothing older), so nobody asks again.
// The date is kept, not a flag: once a re-based reply deletes older bars,
// the oldest stored bar is another one and the mark no longer applies.
void addSeriesStart(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE series_start ("
        " series_id INTEGER PRIMARY KEY,"
        " oldest INTEGER NOT NULL);");  // the oldest stored bar's date then, as bars.at
}

// Version 4: the last quote of each symbol, one row per symbol, so that a
// start without network shows the last known quotes as of their time.
// Prices in yuan (points), volume in lots, amount in 万元; `at` is the
// quote's own Beijing time as bars.at (YYYYMMDDhhmmss).
void addQuotes(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE quotes ("
        " symbol TEXT PRIMARY KEY,"
        " name TEXT NOT NULL,"
        " at INTEGER NOT NULL,"
        " price REAL NOT NULL,"
        " previous_close REAL NOT NULL,"
        " open REAL NOT NULL,"
        " high REAL NOT NULL,"
        " low REAL NOT NULL,"
        " volume REAL NOT NULL,"
        " amount REAL NOT NULL) WITHOUT ROWID;");
}

// Version 5: the drawings of each security, one row each, kept together by
// symbol; a drawing's points are one text of "at price basis" triples (at
// as bars.at, prices in their shortest exact decimal, "-" for no basis)
// joined by ';', so the step adds a single table to the file.
void addDrawings(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE drawings ("
        " symbol TEXT NOT NULL,"
        " id INTEGER NOT NULL,"
        " family TEXT NOT NULL,"  // 'adjusted' (day, week, month prices) or 'minute'
        " kind TEXT NOT NULL,"
        " points TEXT NOT NULL,"
        " label TEXT NOT NULL,"     // a note's text
        " color INTEGER NOT NULL,"  // 0xRRGGBB
        " width INTEGER NOT NULL,"
        " dashed INTEGER NOT NULL,"
        " locked INTEGER NOT NULL,"
        " created_at INTEGER NOT NULL,"  // seconds since 1970-01-01 UTC
        " changed_at INTEGER NOT NULL,"
        " PRIMARY KEY (symbol, id)) WITHOUT ROWID;");
}

// Version 6: the alerts and what they fired. An alert's state (armed, its
// last observation, its last firing) lives in its row, so a firing and the
// event it records are written in one transaction. A trend alert's last
// sights are one text of "subject period direction at" quadruples joined by
// ';'. Ids are never reused (AUTOINCREMENT): an alert removed by one copy of
// the program is not mistaken for a new one another copy set.
void addAlerts(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE alerts ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " symbol TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " kind TEXT NOT NULL,"  // 'above', 'below' or 'trend'
        " level REAL NOT NULL,"
        " periods INTEGER NOT NULL,"   // bits: 30m, 60m, day
        " subjects INTEGER NOT NULL,"  // bits: main, secondary, votes
        " enabled INTEGER NOT NULL,"
        " armed INTEGER NOT NULL,"
        " seen_price REAL,"  // the last price observed
        " seen_at INTEGER,"  // its quote's time, as bars.at
        " seen_trend TEXT NOT NULL,"
        " fired_at INTEGER,"  // seconds since 1970-01-01 UTC
        " fired_price REAL,"
        " fired_bar INTEGER,"  // as bars.at
        " created_at INTEGER NOT NULL);"
        "CREATE TABLE alert_events ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " alert_id INTEGER NOT NULL,"
        " symbol TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " kind TEXT NOT NULL,"
        " subject TEXT NOT NULL,"  // a trend event's: 'main', 'secondary', 'votes'
        " period TEXT NOT NULL,"   // '30m', '60m', 'day'
        " direction INTEGER NOT NULL,"
        " fired_at INTEGER NOT NULL,"
        " observed_at INTEGER NOT NULL,"  // as bars.at
        " previous_at INTEGER,"           // a cross while the program was closed: the observation before
        " price REAL NOT NULL,"
        " level REAL NOT NULL,"
        " seen INTEGER NOT NULL);");
}

using MigrationStep = void (*)(SQLite::Database&);

// Step i turns a store of version i into version i + 1; a new version adds
// one step here and raises kStoreSchemaVersion.
constexpr std::array<MigrationStep, kStoreSchemaVersion> kMigrationSteps = {
    createVersion1, addSeriesListing, addSeriesStart, addQuotes, addDrawings, addAlerts};
static_assert(kQuotesSchemaVersion <= kStoreSchemaVersion &&
                  kMigrationSteps[kQuotesSchemaVersion - 1] == addQuotes,
              "kQuotesSchemaVersion names the version addQuotes makes");
static_assert(kMigrationSteps[kDrawingsSchemaVersion - 1] == addDrawings,
              "the drawings' step makes their version");
static_assert(kMigrationSteps[kAlertsSchemaVersion - 1] == addAlerts, "the alerts' step makes their version");

}  // namespace

int upgradeStoreSchema(SQLite::Database& db, int target) {
    // Immediate: a second copy of the program opening the same new file waits
    // here and then finds it already upgraded.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    const int found = db.execAndGet("PRAGMA user_version").getInt();
    target = std::min(target, kStoreSchemaVersion);
    if (found >= target) return found;
    for (int version = found; version < target; ++version) kMigrationSteps[version](db);
    // PRAGMA takes no bound parameters; the value is a number.
    db.exec("PRAGMA user_version = " + std::to_string(target));
    transaction.commit();
    return found;
}

}  // namespace zorvik
