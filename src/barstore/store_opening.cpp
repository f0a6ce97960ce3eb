// BarStore::open: tells a usable store from a damaged one, a newer one and
// one that cannot be had, and replaces a damaged file.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>
#include <variant>

#include "barstore/bar_store.h"
#include "barstore/damaged_file.h"
#include "barstore/store_schema.h"

namespace zorvik {
namespace {

// One attempt to open: Damaged is the one outcome open() acts on itself.
enum class Attempt { Usable, Damaged, NewerSchema, CannotOpen };

struct AttemptResult {
    Attempt attempt = Attempt::CannotOpen;
    std::unique_ptr<SQLite::Database> db;
    bool created = false;
    std::string reason;
};

bool isDamage(int errorCode) {
    const int primary = errorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Switches the file to the write-ahead log and says whether it now keeps one.
// Two copies of the program opening a new file at once both hold a read lock
// when they switch; SQLite refuses one of them at once (waiting could only
// deadlock), and that one tries again until the other has switched.
bool keepsWriteAheadLog(SQLite::Database& db, int busyTimeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        try {
            return db.execAndGet("PRAGMA journal_mode = WAL").getString() == "wal";
        } catch (const SQLite::Exception& e) {
            if ((e.getErrorCode() & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A version-0 file that already holds tables was made by something else.
bool holdsForeignTables(SQLite::Database& db) {
    return db.execAndGet("SELECT count(*) FROM sqlite_master").getInt() > 0;
}

struct Inspection {
    Attempt attempt = Attempt::Usable;
    std::string reason;
};

// Looks at the file without writing to it, so a newer program's store stays
// exactly as it was. One read transaction: a second copy of the program
// creating the file meanwhile is seen before or after, never half-way (its
// tables without their version would look like another program's file).
Inspection inspect(SQLite::Database& db, bool quickCheck) {
    SQLite::Transaction snapshot(db, SQLite::TransactionBehavior::DEFERRED);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > kStoreSchemaVersion) {
        return {Attempt::NewerSchema, "schema version " + std::to_string(version) +
                                          ", this program knows up to " +
                                          std::to_string(kStoreSchemaVersion)};
    }
    if (quickCheck) {
        const std::string check = db.execAndGet("PRAGMA quick_check").getString();
        if (check != "ok") return {Attempt::Damaged, check};
    }
    if (version < 0 || (version == 0 && holdsForeignTables(db))) return {Attempt::Damaged, "not a bar store"};
    return {};
}

AttemptResult attemptOpen(const std::filesystem::path& path, const BarStoreOptions& options) {
    AttemptResult result;
    try {
        result.db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                       options.busyTimeoutMs);
    } catch (const SQLite::Exception& e) {
        result.reason = e.what();
        return result;
    }
    SQLite::Database& db = *result.db;
    try {
        Inspection inspection = inspect(db, options.quickCheck);
        if (inspection.attempt != Attempt::Usable) {
            result.attempt = inspection.attempt;
            result.reason = std::move(inspection.reason);
            result.db.reset();
            return result;
        }
        if (!keepsWriteAheadLog(db, options.busyTimeoutMs)) {
            result.reason = "cannot keep a write-ahead log beside the store";
            result.db.reset();
            return result;
        }
        // With the write-ahead log, NORMAL still leaves the old or the new
        // state after a crash of the program; only a power cut may lose the
        // last merges, never the file.
        db.exec("PRAGMA synchronous = NORMAL");
        if (options.maxPages) {
            // PRAGMA takes no bound parameters; the value is a number.
            db.exec("PRAGMA max_page_count = " + std::to_string(*options.maxPages));
        }
        const int found = upgradeStoreSchema(db);
        if (found > kStoreSchemaVersion) {  // a newer program upgraded it meanwhile
            result.attempt = Attempt::NewerSchema;
            result.reason = "schema version " + std::to_string(found);
            result.db.reset();
            return result;
        }
        result.attempt = Attempt::Usable;
        result.created = found == 0;
    } catch (const SQLite::Exception& e) {
        result.attempt = isDamage(e.getErrorCode()) ? Attempt::Damaged : Attempt::CannotOpen;
        result.reason = e.what();
        result.db.reset();
    }
    return result;
}

}  // namespace

StoreOpening BarStore::open(const std::filesystem::path& path, const BarStoreOptions& options) {
    StoreOpening opening;
    AttemptResult attempt = attemptOpen(path, options);
    if (attempt.attempt == Attempt::Damaged) {
        const std::string damage = attempt.reason;
        auto moved = moveDamagedAside(path, localDateTimeNow());
        if (auto* reason = std::get_if<std::string>(&moved)) {
            opening.reason = "damaged (" + damage + ") and " + *reason;
            return opening;
        }
        attempt = attemptOpen(path, options);
        if (attempt.attempt == Attempt::Usable) {
            opening.outcome = StoreOpenOutcome::ReplacedDamaged;
            opening.movedAside = std::get<std::filesystem::path>(moved);
            opening.reason = damage;
            opening.store.reset(new BarStore(std::move(attempt.db)));
            return opening;
        }
    }
    switch (attempt.attempt) {
        case Attempt::Usable:
            opening.outcome = attempt.created ? StoreOpenOutcome::Created : StoreOpenOutcome::Opened;
            opening.store.reset(new BarStore(std::move(attempt.db)));
            break;
        case Attempt::NewerSchema:
            opening.outcome = StoreOpenOutcome::NewerSchema;
            break;
        case Attempt::Damaged:  // damaged again right after a new file was made
        case Attempt::CannotOpen:
            opening.outcome = StoreOpenOutcome::CannotOpen;
            break;
    }
    opening.reason = attempt.reason;
    return opening;
}

}  // namespace zorvik
