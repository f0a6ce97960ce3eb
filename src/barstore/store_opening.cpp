// BarStore::open: tells a usable store from a damaged one, a newer one, one
// that can only be read and one that cannot be had, and replaces a damaged
// file.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <variant>

#include "barstore/bar_store.h"
#include "barstore/damage_note.h"
#include "barstore/damaged_file.h"
#include "barstore/file_uri.h"
#include "barstore/interrupt_on_abort.h"
#include "barstore/sqlite_damage.h"
#include "barstore/store_lock.h"
#include "barstore/store_schema.h"

namespace zorvik {
namespace {

// Another program holds the store's lock longer than a write may wait.
constexpr const char* kLockedReason = "the store is locked by another program";

// The holder of the lock opens a store, which may wait out two busy
// time-outs (the log, the schema), or moves a damaged one aside.
std::chrono::milliseconds lockWait(const BarStoreOptions& options) {
    return std::chrono::milliseconds(3 * options.busyTimeoutMs);
}

// One attempt to open: Damaged is the one outcome open() acts on itself.
enum class Attempt { Usable, Damaged, NewerSchema, CannotOpen };

struct AttemptResult {
    Attempt attempt = Attempt::CannotOpen;
    std::unique_ptr<SQLite::Database> db;
    bool created = false;
    int version = 0;        ///< the schema of the file as it is now
    bool diskFull = false;  ///< the failure was the system's "no space left on device"
    std::string reason;
};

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
    int version = 0;
    std::string reason;
};

// Looks at the header and the schema without writing, so a newer program's
// store stays exactly as it was. One read transaction: a second copy of the
// program creating the file meanwhile is seen before or after, never
// half-way (its tables without their version would look like another
// program's file).
Inspection inspect(SQLite::Database& db) {
    SQLite::Transaction snapshot(db, SQLite::TransactionBehavior::DEFERRED);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > kStoreSchemaVersion) {
        return {Attempt::NewerSchema, version,
                "schema version " + std::to_string(version) + ", this program knows up to " +
                    std::to_string(kStoreSchemaVersion)};
    }
    if (version < 0 || (version == 0 && holdsForeignTables(db))) {
        return {Attempt::Damaged, version, "not a bar store"};
    }
    return {Attempt::Usable, version, {}};
}

// Fills in why an attempt failed: damage closes the connection as found.
void fail(AttemptResult& result, const SQLite::Exception& e) {
    result.attempt = isDamageResult(e.getErrorCode()) ? Attempt::Damaged : Attempt::CannotOpen;
    result.reason = e.what();
    if (result.db) {
        result.diskFull = (e.getErrorCode() & 0xff) == SQLITE_FULL ||
                          sqlite3_system_errno(result.db->getHandle()) == ENOSPC;
    }
    if (result.attempt == Attempt::Damaged) {
        closeAsFound(result.db);
    } else {
        result.db.reset();
    }
}

AttemptResult attemptOpen(const std::filesystem::path& path, const BarStoreOptions& options) {
    AttemptResult result;
    try {
        result.db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                       options.busyTimeoutMs);
        SQLite::Database& db = *result.db;
        // SQLite opens a file it may not write (a read-only mount) to be
        // read without a word: that is a store opened only to be read.
        if (sqlite3_db_readonly(db.getHandle(), "main") == 1) {
            result.reason = "the store cannot be written";
            result.db.reset();
            return result;
        }
        Inspection inspection = inspect(db);
        if (inspection.attempt != Attempt::Usable) {
            result.attempt = inspection.attempt;
            result.reason = std::move(inspection.reason);
            if (result.attempt == Attempt::Damaged) {
                closeAsFound(result.db);
            } else {
                result.db.reset();
            }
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
        result.attempt = Attempt::Usable;
        result.version = inspection.version;
        // A new file gets its tables at once; an older schema may wait (see upgradeLater).
        if (options.upgradeLater && inspection.version > 0) return result;
        const int found = upgradeStoreSchema(db);
        if (found > kStoreSchemaVersion) {  // a newer program upgraded it meanwhile
            result.attempt = Attempt::NewerSchema;
            result.reason = "schema version " + std::to_string(found);
            result.db.reset();
            return result;
        }
        result.created = found == 0;
        result.version = kStoreSchemaVersion;
    } catch (const SQLite::Exception& e) {
        fail(result, e);
    }
    return result;
}

// Whether nothing can write a file in `path`'s folder: neither this
// program nor another copy of it.
bool folderReadOnly(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    return ::access(folder.c_str(), W_OK) != 0;
}

// One read-only opening of `path` with the URI parameters `mode`.
AttemptResult readOnlyAs(const std::filesystem::path& path, const char* mode,
                         const BarStoreOptions& options) {
    AttemptResult result;
    try {
        result.db = std::make_unique<SQLite::Database>(
            fileUri(path) + mode, SQLite::OPEN_READONLY | SQLite::OPEN_URI, options.busyTimeoutMs);
        Inspection inspection = inspect(*result.db);
        if (inspection.attempt == Attempt::Usable && inspection.version == 0) {
            // An empty file: the tables it needs were never made.
            inspection = {Attempt::CannotOpen, 0, "the store holds no tables and cannot be written"};
        }
        result.attempt = inspection.attempt;
        result.version = inspection.version;
        result.reason = std::move(inspection.reason);
        if (result.attempt != Attempt::Usable) result.db.reset();
    } catch (const SQLite::Exception& e) {
        // Read-only, nothing is ever moved aside: a copy of the program
        // writing the file meanwhile can make a read fail without damage.
        result.attempt = Attempt::CannotOpen;
        result.reason = e.what();
        result.db.reset();
    }
    return result;
}

bool logHoldsPages(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path.string() + "-wal", error);
    return !error && size > 0;
}

// A store that cannot be written (a full disk, a read-only folder or mount)
// is opened to be read, at whatever schema this program ever wrote: reads
// need no upgrade. Where the folder itself cannot be written, no copy of the
// program can write the file either, so it is read as immutable: no locks,
// no "-shm" to create. Elsewhere another copy may still write it, and SQLite
// reads it with its locks and log; only when that cannot be had (a full disk
// leaves no room for the log's index) and the log holds nothing is the file
// read as immutable all the same.
AttemptResult attemptReadOnly(const std::filesystem::path& path, const BarStoreOptions& options) {
    if (!folderReadOnly(path)) {
        AttemptResult reading = readOnlyAs(path, "?mode=ro", options);
        if (reading.attempt != Attempt::CannotOpen || logHoldsPages(path)) return reading;
    }
    return readOnlyAs(path, "?immutable=1", options);
}

bool noSpaceLeft(const std::filesystem::path& path) {
    struct statvfs info {};
    return ::statvfs(path.parent_path().empty() ? "." : path.parent_path().c_str(), &info) == 0 &&
           info.f_bavail == 0;
}

}  // namespace

StoreOpening BarStore::open(const std::filesystem::path& path, const BarStoreOptions& options) {
    StoreOpening opening;
    // Inspecting and moving under the lock: a second copy starting at once
    // waits, then finds the new store this one made.
    StoreLock lock(path, lockWait(options));
    if (lock.timedOut()) {
        opening.reason = kLockedReason;
        return opening;
    }
    AttemptResult attempt = attemptOpen(path, options);
    bool readOnly = false;
    if (attempt.attempt == Attempt::CannotOpen && std::filesystem::exists(path)) {
        AttemptResult reading = attemptReadOnly(path, options);
        if (reading.attempt == Attempt::Usable) {
            reading.reason = attempt.diskFull || noSpaceLeft(path) ? "disk full" : attempt.reason;
            readOnly = true;
        }
        // Damage seen by a reading connection moves nothing: it may be a
        // write of another copy of the program under way.
        if (reading.attempt == Attempt::Usable || reading.attempt == Attempt::NewerSchema)
            attempt = std::move(reading);
    }
    if (attempt.attempt == Attempt::Damaged && lock.held()) {
        const std::string damage = damageNote(attempt.reason);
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
            opening.store.reset(
                new BarStore(std::move(attempt.db), path, identityOf(path), options, attempt.version));
            return opening;
        }
    }
    switch (attempt.attempt) {
        case Attempt::Usable:
            opening.outcome = readOnly          ? StoreOpenOutcome::ReadOnly
                              : attempt.created ? StoreOpenOutcome::Created
                                                : StoreOpenOutcome::Opened;
            opening.store.reset(
                new BarStore(std::move(attempt.db), path, identityOf(path), options, attempt.version));
            opening.store->m_readOnly = readOnly;
            break;
        case Attempt::NewerSchema:
            opening.outcome = StoreOpenOutcome::NewerSchema;
            break;
        case Attempt::Damaged:  // damaged again right after a new file was made, or cannot be moved
        case Attempt::CannotOpen:
            opening.outcome = StoreOpenOutcome::CannotOpen;
            break;
    }
    opening.reason = damageNote(attempt.reason);
    return opening;
}

StoreOpening BarStore::replaceDamaged(std::unique_ptr<BarStore> damaged, const std::string& damage) {
    const std::filesystem::path path = damaged->m_path;
    const std::optional<FileIdentity> file = damaged->m_file;
    const BarStoreOptions options = damaged->m_options;
    closeAsFound(damaged->m_db);
    damaged.reset();
    return moveAsideAndReopen(path, file, damage, options);
}

StoreOpening BarStore::moveAsideAndReopen(const std::filesystem::path& path,
                                          const std::optional<FileIdentity>& file, const std::string& damage,
                                          const BarStoreOptions& options) {
    StoreOpening opening;
    {
        StoreLock lock(path, lockWait(options));
        if (lock.timedOut()) {
            opening.reason = "damaged (" + damageNote(damage) + ") and " + kLockedReason;
            return opening;
        }
        // Only the file found damaged moves: a second copy of the program
        // may have put a new store in its place already.
        if (lock.held() && file && identityOf(path) == file) {
            auto moved = moveDamagedAside(path, localDateTimeNow());
            if (auto* reason = std::get_if<std::string>(&moved)) {
                opening.reason = "damaged (" + damageNote(damage) + ") and " + *reason;
                return opening;
            }
            opening.movedAside = std::get<std::filesystem::path>(moved);
        }
    }
    StoreOpening reopened = open(path, options);
    if (opening.movedAside.empty() || !reopened.store) return reopened;
    reopened.outcome = StoreOpenOutcome::ReplacedDamaged;
    reopened.movedAside = opening.movedAside;
    reopened.reason = damageNote(damage);
    return reopened;
}

std::optional<std::string> BarStore::findDamage(const std::filesystem::path& path,
                                                const std::atomic<bool>* abort) {
    if (abort && *abort) return std::nullopt;
    try {
        SQLite::Database db(fileUri(path) + "?mode=ro", SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        std::string report;
        SQLite::Statement check(db, "PRAGMA quick_check");
        // Goes before the statement and the connection: it interrupts them.
        const InterruptOnAbort watch(db.getHandle(), abort);
        while (check.executeStep()) {
            if (!report.empty()) report += '\n';
            report += check.getColumn(0).getString();
        }
        if (report == "ok") return std::nullopt;
        return damageNote(report);
    } catch (const SQLite::Exception& e) {
        if (isDamageResult(e.getErrorCode())) return damageNote(e.what());
        return std::nullopt;
    }
}

}  // namespace zorvik
