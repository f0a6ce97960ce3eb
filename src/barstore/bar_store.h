#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "alerts/alert.h"
#include "alerts/alert_change.h"
#include "alerts/alert_event.h"
#include "barstore/backfill_result.h"
#include "barstore/bar_period.h"
#include "barstore/file_identity.h"
#include "barstore/merge_result.h"
#include "barstore/series_summary.h"
#include "drawings/drawing_history.h"
#include "market/bar_table.h"
#include "market/older_page.h"
#include "market/quote.h"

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
    ReadOnly,         ///< readable but not writable (full disk, read-only folder or mount): bars are
                      ///< read, merges fail; the reason says why ("disk full" on a full disk)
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
    /// the database's own words and on one line; empty for Opened and Created.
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
    std::optional<int> maxPages{};
    /// The time now, for the latest date a bar can carry (see
    /// latestBarDate); empty: the system clock.
    std::function<std::chrono::sys_seconds()> clock{};
    /// Whether open() leaves a store of an older schema as it is, to be
    /// upgraded by upgrade() or the first write: every schema can be read,
    /// so a first view need not wait for an upgrade that reads every bar.
    bool upgradeLater = false;
};

/// A series whose stored bars were dropped because a row read back was not
/// sound (see isSoundBar): damage SQLite cannot see. It is downloaded again.
struct DroppedSeries {
    std::string symbol;
    BarPeriod period = BarPeriod::Day;
};

/// Every bar the program has downloaded, per symbol and period, in one
/// SQLite file. The only place in the program that speaks SQL. One object
/// is one connection: use it from one thread at a time. Several objects, in
/// one process or several, may use the same file at once.
class BarStore {
public:
    /// Opens the store at `path` (normally <data folder>/bars.db), creating
    /// it when missing, under the lock of StoreLock. Reads no more of the
    /// file than its header and schema: damage elsewhere is found when a
    /// read or write meets it (see damaged) or by findDamage. A file SQLite
    /// finds damaged is moved aside as it was found, with its "-wal" and
    /// "-shm", and replaced; a file of a newer schema is left untouched; a
    /// file that cannot be written is opened to be read (ReadOnly). Never
    /// throws.
    static StoreOpening open(const std::filesystem::path& path, const BarStoreOptions& options = {});

    /// Closes `damaged` (keeping its file as found), moves that file aside
    /// with its "-wal" and "-shm" when it is still the one at its path (a
    /// second copy of the program may have replaced it already), and opens
    /// the store at the path again. `damage` is what was found, for the
    /// reason. ReplacedDamaged when this call moved the file.
    static StoreOpening replaceDamaged(std::unique_ptr<BarStore> damaged, const std::string& damage);

    /// The damage SQLite's quick check finds anywhere in the file at `path`,
    /// as one line (see damageNote); nothing when it finds none or the file
    /// cannot be read. Reads the whole file (about two seconds for 300 MB):
    /// run it off the GUI thread, on a connection of its own. Setting
    /// `*abort` ends the check within a tenth of a second, with nothing.
    static std::optional<std::string> findDamage(const std::filesystem::path& path,
                                                 const std::atomic<bool>* abort = nullptr);

    ~BarStore();
    BarStore(const BarStore&) = delete;
    BarStore& operator=(const BarStore&) = delete;

    /// Merges a reader's reply for `symbol` at `period` in one transaction.
    /// An unsound reply (see isSoundReply, with the latest date of the
    /// period now) stores nothing. A sound one
    /// replaces every stored bar dated on or after its oldest bar; older
    /// stored bars stay only when the stored bar of that oldest date equals
    /// the reply's in every cell, since otherwise the prices were re-based
    /// and are deleted. `downloadStarted`, when the reply's download began,
    /// becomes the period's refresh time. The series' listing (count, oldest,
    /// newest) changes in the same transaction. A lagging reply, whose newest
    /// bar is older than the newest stored bar, stores nothing:
    /// OlderThanStored; nor does one as new as the stored bars from a
    /// download that started earlier than theirs: LaterDownloadStored.
    ///
    /// A merge always lands in the file at the store's path: when another
    /// connection moved this one's file aside (found damaged) and made a new
    /// one, the connection follows it; when the merge meets damage, the file
    /// is moved aside, a new one made (see takeReplacement) and the merge
    /// done there.
    MergeResult merge(const std::string& symbol, BarPeriod period, const BarTable& reply,
                      std::chrono::sys_seconds downloadStarted);

    /// Merges a page of older bars, the reply to the older-page request for
    /// `asked` (which ends at the date of the oldest stored bar), in one
    /// transaction. Only when the page's newest bar is the oldest stored bar,
    /// equal in every cell, are the page's older bars added; stored bars are
    /// never changed. A page with nothing older (empty, or the oldest stored
    /// bar alone) records the series' start only when `asked` reaches back to
    /// the market's first year (see reachesMarketStart, reachesSeriesStart).
    /// Lands in the file at the path, as merge does.
    BackfillResult mergeOlder(const std::string& symbol, BarPeriod period, const BarTable& page,
                              const OlderPageRange& asked);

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
    /// A series holding a row that is not sound is dropped from the store
    /// (see takeDropped) and read as empty.
    std::optional<BarTable> newest(const std::string& symbol, BarPeriod period, int count = 320);

    /// Every stored bar of the period, oldest first. Nothing when the store
    /// cannot be read.
    std::optional<BarTable> exportBars(const std::string& symbol, BarPeriod period);

    /// The stored bars of the period dated on or after `oldest`, oldest
    /// first: the tail a merge changed (MergeResult::changedFrom). Nothing
    /// when the store cannot be read.
    std::optional<BarTable> from(const std::string& symbol, BarPeriod period, const DateTime& oldest);

    /// A number that changes whenever another connection (another copy of
    /// the program, another thread's connection) commits a change to the
    /// store, or this one follows a replaced file; a write of this
    /// connection leaves it. Equal numbers before a merge and after the last
    /// read tell a reader that its copy of the bars is still what is stored.
    /// Nothing when the store cannot be read.
    std::optional<std::int64_t> otherWrites();

    /// When the period's last sound reply was merged; nothing when it never
    /// was or the store cannot be read.
    std::optional<std::chrono::sys_seconds> lastRefreshed(const std::string& symbol, BarPeriod period);

    /// Every stored series, by symbol and then period (shortest first), from
    /// the series table alone. Nothing when the store cannot be read.
    std::optional<std::vector<SeriesSummary>> summary();

    /// Keeps each sound quote (isSoundQuote) as its symbol's last quote, in
    /// one transaction, unless the stored one is of a later time; upgrades a
    /// store of an earlier schema first. Lands in the file at the path, as
    /// merge does. False when the store cannot be written (the reason in
    /// lastFailure).
    bool storeQuotes(std::span<const Quote> quotes);

    /// The stored last quotes of `symbols` (every stored quote when empty),
    /// by symbol; a symbol without one is left out, and so is a row that is
    /// not sound. A store of a schema before the quotes table (read as it
    /// is, also when it cannot be written) holds none. Nothing when the
    /// store cannot be read.
    std::optional<std::vector<Quote>> storedQuotes(std::span<const std::string> symbols = {});

    /// "ok", or the problems SQLite's integrity check lists, one per line.
    std::string integrityCheck();

    /// Why the last read that gave nothing failed, in the database's words.
    const std::string& lastFailure() const { return m_lastFailure; }

    /// Whether a read or a write met SQLite's own result for a damaged file
    /// (SQLITE_CORRUPT, SQLITE_NOTADB): then hand the store to replaceDamaged.
    bool damaged() const { return m_damaged; }

    /// The series dropped since the last call, for a note; they are gone
    /// from the store, so their next refresh downloads them whole.
    std::vector<DroppedSeries> takeDropped();

    /// How the last write that met damage replaced the file (outcome
    /// ReplacedDamaged, where the damaged file went and what was found; no
    /// store in it: this object goes on with the new file), once; nothing
    /// when no write did since the last call.
    std::optional<StoreOpening> takeReplacement();

    /// The drawings of `symbol`, oldest first, with their points and bases;
    /// none from a store older than the drawings (read where it cannot be
    /// upgraded). Nothing when the store cannot be read.
    std::optional<std::vector<Drawing>> drawings(const std::string& symbol);

    /// Applies `change` in one transaction, at once: each edit's drawing
    /// before is deleted and its drawing after written. A drawing after of id
    /// 0 is given a new id, written back into `change`; one with an id keeps
    /// it, so an undone delete comes back as it was. Each point of a
    /// forward-adjusted drawing written takes the close of the stored day bar
    /// at or before its date as its basis (written back too). False when the
    /// store cannot be written (lastFailure says why): then nothing changed.
    bool applyDrawings(DrawingChange& change);

    /// Every alert, in the order they were set; none from a store older
    /// than the alerts (read where it cannot be upgraded). A row that cannot
    /// be read as an alert is left out. Nothing when the store cannot be read.
    std::optional<std::vector<Alert>> alerts();

    /// Writes `change` in one transaction: new alerts and events get ids
    /// (written back into `change`), edited alerts every column, observed
    /// ones their state only; removed ones go, their events stay. An alert
    /// another connection removed is not brought back. False when the store
    /// cannot be written (lastFailure says why): then nothing changed.
    bool applyAlertChange(AlertChange& change);

    /// Adds copies of `alerts` (from a file moved aside, see
    /// readMovedAsideAlerts) as new alerts with their state, in one
    /// transaction; false when the store cannot be written.
    bool copyAlerts(std::span<const Alert> alerts);

    /// The newest `limit` fired events, newest first. Nothing when the store
    /// cannot be read.
    std::optional<std::vector<AlertEvent>> alertEvents(int limit = 1000);

    /// Deletes every fired event (清除); the alerts stay.
    bool clearAlertEvents();

    /// Marks the events of `symbol` seen (every event when empty).
    bool markAlertEventsSeen(const std::string& symbol = {});

    /// Brings a store opened with BarStoreOptions::upgradeLater to this
    /// program's schema; false when it cannot be written (it is still read).
    bool upgrade();

private:
    BarStore(std::unique_ptr<SQLite::Database> db, std::filesystem::path path,
             std::optional<FileIdentity> file, BarStoreOptions options, int version);

    /// The file at the path now, when it is another than the one this
    /// connection has open.
    enum class FileCheck { Same, Followed, Lost };
    /// Switches to the file at the path when another connection replaced
    /// this one's (or it is gone): Followed, or Lost when the file there
    /// cannot be opened.
    FileCheck followReplacedFile();
    /// After a write met damage: moves the file aside, when it is still the
    /// one at the path, and switches to the new one there; false when no
    /// usable store could be had (the connection stays on the damaged file).
    bool recoverFromDamage();
    /// replaceDamaged for a connection already closed or still open on the
    /// damaged file `file` at `path`.
    static StoreOpening moveAsideAndReopen(const std::filesystem::path& path,
                                           const std::optional<FileIdentity>& file, const std::string& damage,
                                           const BarStoreOptions& options);
    /// Takes the connection of a store just opened at the same path.
    void adopt(StoreOpening& opening);
    /// Runs one write transaction on the file at the path, as merge says:
    /// again on the new file when it met damage or the file was replaced;
    /// `failure(reason)` is the result when no file can be had there.
    template <class Write, class Failure>
    auto writeAtPath(Write write, Failure failure) -> decltype(write());

    bool applyDrawingsOnce(DrawingChange& change);
    /// Runs one alert write, `body(db)`, in a transaction of its own, after
    /// checking that the store can take alerts.
    template <class Body>
    bool writeAlerts(Body body);
    MergeResult mergeOnce(const std::string& symbol, BarPeriod period, const BarTable& reply,
                          std::chrono::sys_seconds downloadStarted);
    BackfillResult mergeOlderOnce(const std::string& symbol, BarPeriod period, const BarTable& page,
                                  const OlderPageRange& asked);
    std::chrono::sys_seconds now() const;

    std::optional<BarTable> readBars(const std::string& symbol, BarPeriod period, std::optional<int> newest,
                                     std::optional<DateTime> end = std::nullopt,
                                     std::optional<DateTime> from = std::nullopt);
    /// Records a failed read or write, and whether it was damage.
    void failed(const std::exception& error, int errorCode);
    /// Deletes a series whose stored rows are not sound.
    void dropSeries(const std::string& symbol, BarPeriod period);

    std::unique_ptr<SQLite::Database> m_db;
    std::filesystem::path m_path;
    std::optional<FileIdentity> m_file;  ///< the file opened, to move only that one aside
    BarStoreOptions m_options;
    int m_version;            ///< the schema of the file, below this program's until upgraded
    bool m_readOnly = false;  ///< opened to be read only: never reports damage, never moves the file
    std::string m_lastFailure;
    bool m_damaged = false;
    std::vector<DroppedSeries> m_dropped;
    std::optional<StoreOpening> m_replacement;
    std::int64_t m_filesFollowed = 0;  ///< files switched to since opening
};

}  // namespace zorvik
