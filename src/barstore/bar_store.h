#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "barstore/backfill_result.h"
#include "barstore/bar_period.h"
#include "barstore/merge_result.h"
#include "barstore/series_summary.h"
#include "market/bar_table.h"

namespace SQLite {
class Database;
}

namespace zorvik {

class BarStore;

/// How opening the store went, for the status line to word.
enum class StoreOpenOutcome {
    Opened,           ///< an existing store of this or an older schema (now upgraded)
    Created,          ///< no store was there; a new, empty one was made
    ReplacedDamaged,  ///< the file was damaged: moved aside (StoreOpening::movedAside), a new store made
    NewerSchema,      ///< written by a newer program: left untouched, no store this run
    CannotOpen,       ///< cannot be opened or made (read-only folder, ...): no store this run
};

/// The result of BarStore::open.
struct StoreOpening {
    StoreOpenOutcome outcome = StoreOpenOutcome::CannotOpen;
    /// The store; empty for NewerSchema and CannotOpen.
    std::unique_ptr<BarStore> store;
    /// ReplacedDamaged only: where the damaged file now is.
    std::filesystem::path movedAside;
    /// What was found wrong (damage, newer version, the system's error), in
    /// the database's own words; empty for Opened and Created.
    std::string reason;
};

/// Limits of one connection to the store.
struct BarStoreOptions {
    /// How long a write waits for another copy of the program that is
    /// writing, in milliseconds, before it fails.
    int busyTimeoutMs = 5000;
    /// Largest size of the file in database pages (4096 bytes in a store this
    /// program creates); writes
    /// that would need more fail as on a full disk. Nothing: no limit.
    std::optional<int> maxPages;
    /// Whether opening runs SQLite's quick check over the whole file, which
    /// takes about a second for a few hundred megabytes. A further connection
    /// of a process that has just opened the store with the check may skip it.
    bool quickCheck = true;
};

/// Every bar the program has downloaded, per symbol and period, in one
/// SQLite file. The only place in the program that speaks SQL. One object
/// is one connection: use it from one thread at a time. Several objects, in
/// one process or several, may use the same file at once.
class BarStore {
public:
    /// Opens the store at `path` (normally <data folder>/bars.db), creating
    /// it when missing. A damaged file is moved aside and replaced; a file of
    /// a newer schema is left untouched. Never throws.
    static StoreOpening open(const std::filesystem::path& path, const BarStoreOptions& options = {});

    ~BarStore();
    BarStore(const BarStore&) = delete;
    BarStore& operator=(const BarStore&) = delete;

    /// Merges a reader's reply for `symbol` at `period` in one transaction.
    /// An unsound reply (see isSoundReply) stores nothing. A sound one
    /// replaces every stored bar dated on or after its oldest bar; older
    /// stored bars stay only when the stored bar of that oldest date equals
    /// the reply's in every cell, since otherwise the prices were re-based
    /// and are deleted. `refreshedAt` becomes the period's refresh time.
    /// A lagging reply, whose newest bar is older than the newest stored bar
    /// (a service that has not caught up yet), stores nothing, not even the
    /// refresh time, and deletes nothing: Stored, unchanged.
    MergeResult merge(const std::string& symbol, BarPeriod period, const BarTable& reply,
                      std::chrono::sys_seconds refreshedAt);

    /// Merges a page of older bars (a reply to the older-page request, which
    /// ends at the date of the oldest stored bar) in one transaction. Only
    /// when the page's newest bar equals the stored bar of its date in every
    /// cell are the page's bars older than the oldest stored bar added;
    /// stored bars are never changed. A page with nothing older (empty, or
    /// only bars the store holds) records the series' start; see
    /// reachesSeriesStart.
    BackfillResult mergeOlder(const std::string& symbol, BarPeriod period, const BarTable& page);

    /// Whether the oldest stored bar is the first bar the service has, as a
    /// page with nothing older recorded it. A merge that deletes re-based
    /// bars moves the oldest stored bar, and then it is no longer the start.
    /// Nothing when the store cannot be read.
    std::optional<bool> reachesSeriesStart(const std::string& symbol, BarPeriod period);

    /// The `count` stored bars up to and including `end` (every date when
    /// nothing), row 0 = oldest, as newest() gives them. Nothing when the
    /// store cannot be read.
    std::optional<BarTable> ending(const std::string& symbol, BarPeriod period, std::optional<DateTime> end,
                                   int count);

    /// The newest `count` stored bars, row 0 = oldest, cells as the reader
    /// gave them (an empty volume stays empty); an empty table when nothing
    /// is stored. Nothing when the store cannot be read (see lastFailure).
    std::optional<BarTable> newest(const std::string& symbol, BarPeriod period, int count = 320);

    /// Every stored bar of the period, oldest first. Nothing when the store
    /// cannot be read.
    std::optional<BarTable> exportBars(const std::string& symbol, BarPeriod period);

    /// When the period's last sound reply was merged; nothing when it never
    /// was or the store cannot be read.
    std::optional<std::chrono::sys_seconds> lastRefreshed(const std::string& symbol, BarPeriod period);

    /// Every stored series, by symbol and then period (shortest first).
    /// Nothing when the store cannot be read.
    std::optional<std::vector<SeriesSummary>> summary();

    /// "ok", or the problems SQLite's integrity check lists, one per line.
    std::string integrityCheck();

    /// Why the last read that gave nothing failed, in the database's words.
    const std::string& lastFailure() const { return m_lastFailure; }

private:
    explicit BarStore(std::unique_ptr<SQLite::Database> db);

    std::optional<BarTable> readBars(const std::string& symbol, BarPeriod period, std::optional<int> newest,
                                     std::optional<DateTime> end = std::nullopt);

    std::unique_ptr<SQLite::Database> m_db;
    std::string m_lastFailure;
};

}  // namespace zorvik
