#include "barstore/bar_store.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>

#include "barstore/bar_rows.h"
#include "barstore/drawing_rows.h"
#include "barstore/latest_bar_date.h"
#include "barstore/series_listing.h"
#include "barstore/sound_reply.h"
#include "barstore/sqlite_damage.h"
#include "barstore/store_queries.h"
#include "barstore/stored_date.h"
#include "barstore/write_at_path.h"

namespace zorvik {
namespace {

// Cells of sound replies are never NaN or -0, so == tells equal bits.
bool sameBars(const std::vector<Bar>& a, const std::vector<Bar>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

BarStore::BarStore(std::unique_ptr<SQLite::Database> db, std::filesystem::path path,
                   std::optional<FileIdentity> file, BarStoreOptions options, int version)
    : m_db(std::move(db)),
      m_path(std::move(path)),
      m_file(file),
      m_options(std::move(options)),
      m_version(version) {}

BarStore::~BarStore() {
    // A damaged file is kept as found, for whoever moves it aside.
    if (m_damaged) closeAsFound(m_db);
}

void BarStore::failed(const std::exception& error, int errorCode) {
    m_lastFailure = error.what();
    if (isDamageResult(errorCode) && !m_readOnly) m_damaged = true;
}

std::vector<DroppedSeries> BarStore::takeDropped() {
    return std::exchange(m_dropped, {});
}

std::optional<std::int64_t> BarStore::otherWrites() {
    try {
        // SQLite counts commits of other connections only; a new file
        // starts a count of its own, kept apart by the files followed.
        return m_db->execAndGet("PRAGMA data_version").getInt64() + (m_filesFollowed << 40);
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

std::optional<StoreOpening> BarStore::takeReplacement() {
    return std::exchange(m_replacement, std::nullopt);
}

std::chrono::sys_seconds BarStore::now() const {
    if (m_options.clock) return m_options.clock();
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool BarStore::upgrade() {
    if (m_version >= kStoreSchemaVersion) return true;
    try {
        m_version = std::max(upgradeStoreSchema(*m_db), kStoreSchemaVersion);
        return true;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return false;
    }
}

void BarStore::adopt(StoreOpening& opening) {
    // The file left behind was damaged: nothing more of this connection goes into it.
    closeAsFound(m_db);
    m_db = std::move(opening.store->m_db);
    m_file = opening.store->m_file;
    m_version = opening.store->m_version;
    m_readOnly = opening.store->m_readOnly;
    m_damaged = false;
    ++m_filesFollowed;
    opening.store.reset();
    if (opening.outcome == StoreOpenOutcome::ReplacedDamaged) m_replacement = std::move(opening);
}

BarStore::FileCheck BarStore::followReplacedFile() {
    if (identityOf(m_path) == m_file) return FileCheck::Same;
    StoreOpening opening = open(m_path, m_options);
    if (!opening.store) {
        m_lastFailure = "the store file was replaced and the new one cannot be opened: " + opening.reason;
        return FileCheck::Lost;
    }
    adopt(opening);
    return FileCheck::Followed;
}

bool BarStore::recoverFromDamage() {
    StoreOpening opening = moveAsideAndReopen(m_path, m_file, m_lastFailure, m_options);
    if (!opening.store) return false;
    adopt(opening);
    return true;
}

MergeResult BarStore::merge(const std::string& symbol, BarPeriod period, const BarTable& reply,
                            std::chrono::sys_seconds downloadStarted) {
    if (!isSoundReply(reply, latestBarDate(period, now()))) return {};
    return writeAtPath([&] { return mergeOnce(symbol, period, reply, downloadStarted); },
                       [](const std::string& reason) {
                           MergeResult failed;
                           failed.outcome = MergeOutcome::WriteFailed;
                           failed.reason = reason;
                           return failed;
                       });
}

MergeResult BarStore::mergeOnce(const std::string& symbol, BarPeriod period, const BarTable& reply,
                                std::chrono::sys_seconds downloadStarted) {
    MergeResult result;
    try {
        // Immediate: take the write lock first, so a second copy of the
        // program waits (busy time-out) instead of failing half-way.
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);

        const std::int64_t started = downloadStarted.time_since_epoch().count();
        // When the download of the stored bars began, before this one's time replaces it.
        std::optional<std::int64_t> storedStart;
        SQLite::Statement previous(*m_db, "SELECT refreshed_at FROM series WHERE symbol = ? AND period = ?");
        previous.bind(1, symbol);
        previous.bind(2, std::string(periodKey(period)));
        if (previous.executeStep()) storedStart = previous.getColumn(0).getInt64();
        previous.reset();

        SQLite::Statement series(
            *m_db,
            "INSERT INTO series (symbol, period, refreshed_at) VALUES (?, ?, ?) "
            "ON CONFLICT (symbol, period) DO UPDATE SET refreshed_at = excluded.refreshed_at "
            "RETURNING id");
        series.bind(1, symbol);
        series.bind(2, std::string(periodKey(period)));
        series.bind(3, started);
        series.executeStep();
        const std::int64_t seriesId = series.getColumn(0).getInt64();
        series.reset();  // finishes the statement so the transaction can commit

        // Returning before the commit rolls the refresh time back too.
        SQLite::Statement newestQuery(*m_db, "SELECT MAX(at) FROM bars WHERE series_id = ?");
        newestQuery.bind(1, seriesId);
        if (newestQuery.executeStep() && !newestQuery.getColumn(0).isNull()) {
            const std::int64_t storedNewest = newestQuery.getColumn(0).getInt64();
            const std::int64_t replyNewest = storedDate(*reply.rows.back().date);
            if (storedNewest > replyNewest) {
                result.outcome = MergeOutcome::OlderThanStored;
                return result;
            }
            // The same newest bar from a download that began later may hold
            // fresher prices of it (a bar still forming): those stay.
            if (storedNewest == replyNewest && storedStart && *storedStart > started) {
                result.outcome = MergeOutcome::LaterDownloadStored;
                return result;
            }
        }

        const std::int64_t oldest = storedDate(*reply.rows.front().date);

        std::vector<Bar> covered;  // stored bars dated on or after the reply's oldest bar
        SQLite::Statement coveredQuery(*m_db, std::string("SELECT ") + kBarColumns +
                                                  " FROM bars WHERE series_id = ? AND at >= ? ORDER BY at");
        coveredQuery.bind(1, seriesId);
        coveredQuery.bind(2, oldest);
        while (coveredQuery.executeStep()) covered.push_back(barOf(coveredQuery));

        SQLite::Statement olderQuery(*m_db, "SELECT 1 FROM bars WHERE series_id = ? AND at < ? LIMIT 1");
        olderQuery.bind(1, seriesId);
        olderQuery.bind(2, oldest);
        const bool hasOlder = olderQuery.executeStep();
        // The stored bar of the reply's oldest date, when there is one, is
        // the first covered bar.
        const bool sameBase = !covered.empty() && covered.front() == reply.rows.front();
        const bool rebased = hasOlder && !sameBase;
        const bool replaced = !sameBars(covered, reply.rows);

        if (rebased || replaced) {
            // The leading bars the reply shares with the store stay as they
            // are: a refresh rewrites the bars from the first that differs.
            std::size_t same = 0;
            while (!rebased && same < covered.size() && same < reply.rows.size() &&
                   covered[same] == reply.rows[same])
                ++same;
            const DateTime changedFrom = same == covered.size() ? *reply.rows[same].date
                                         : same == reply.rows.size()
                                             ? *covered[same].date
                                             : std::min(*covered[same].date, *reply.rows[same].date);
            SQLite::Statement erase(*m_db, rebased ? "DELETE FROM bars WHERE series_id = ?"
                                                   : "DELETE FROM bars WHERE series_id = ? AND at >= ?");
            erase.bind(1, seriesId);
            if (!rebased) erase.bind(2, storedDate(changedFrom));
            const int removed = erase.exec();

            const std::span<const Bar> added{reply.rows.data() + same, reply.rows.size() - same};
            insertBars(*m_db, seriesId, added);
            if (rebased) {
                updateSeriesListing(*m_db, seriesId);
            } else {
                adjustSeriesListing(*m_db, seriesId, removed, static_cast<int>(added.size()));
            }
            if (!rebased) result.changedFrom = changedFrom;
            // Drawings stand on the day bars' prices: a re-basing moves them
            // with the bars, in this transaction, so a kill never leaves one
            // moved without the other.
            if (period == BarPeriod::Day && m_version >= kDrawingsSchemaVersion)
                rebaseDrawings(*m_db, symbol, rebased, now().time_since_epoch().count());
        }
        transaction.commit();
        result.outcome = MergeOutcome::Stored;
        result.changed = rebased || replaced;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        result.outcome = MergeOutcome::WriteFailed;
        result.reason = e.what();
        result.diskFull =
            (e.getErrorCode() & 0xff) == SQLITE_FULL || sqlite3_system_errno(m_db->getHandle()) == ENOSPC;
    }
    return result;
}

std::optional<BarTable> BarStore::readBars(const std::string& symbol, BarPeriod period,
                                           std::optional<int> newest, std::optional<DateTime> end,
                                           std::optional<DateTime> from) {
    try {
        // Newest first with a limit, then turned round: row 0 is the oldest.
        SQLite::Statement query(*m_db, end ? kBarsEndingQuery : from ? kBarsFromQuery : kNewestBarsQuery);
        query.bind(1, symbol);
        query.bind(2, std::string(periodKey(period)));
        query.bind(3, newest.value_or(-1));  // a negative limit is no limit
        if (end || from) query.bind(4, storedDate(end ? *end : *from));
        BarTable table;
        while (query.executeStep()) table.rows.push_back(barOf(query));
        std::reverse(table.rows.begin(), table.rows.end());
        query.reset();
        // Bit rot SQLite cannot see (a page whose bytes still parse) is
        // caught by the rule every reply passes before it is stored.
        const DateTime latest = latestBarDate(period, now());
        if (!std::all_of(table.rows.begin(), table.rows.end(),
                         [&](const Bar& bar) { return isSoundBar(bar, latest); })) {
            dropSeries(symbol, period);
            return BarTable{};
        }
        return table;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

void BarStore::dropSeries(const std::string& symbol, BarPeriod period) {
    m_dropped.push_back(DroppedSeries{symbol, period});
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement erase(*m_db,
                                "DELETE FROM bars WHERE series_id = "
                                "(SELECT id FROM series WHERE symbol = ?1 AND period = ?2)");
        erase.bind(1, symbol);
        erase.bind(2, std::string(periodKey(period)));
        erase.exec();
        SQLite::Statement forget(*m_db, "DELETE FROM series WHERE symbol = ?1 AND period = ?2");
        forget.bind(1, symbol);
        forget.bind(2, std::string(periodKey(period)));
        forget.exec();
        transaction.commit();
    } catch (const SQLite::Exception& e) {
        // A store that cannot be written keeps the rows; they are still
        // never served.
        failed(e, e.getErrorCode());
    }
}

std::optional<BarTable> BarStore::newest(const std::string& symbol, BarPeriod period, int count) {
    return readBars(symbol, period, std::max(count, 0));
}

std::optional<BarTable> BarStore::ending(const std::string& symbol, BarPeriod period,
                                         std::optional<DateTime> end, int count) {
    return readBars(symbol, period, std::max(count, 0), end);
}

std::optional<BarTable> BarStore::exportBars(const std::string& symbol, BarPeriod period) {
    return readBars(symbol, period, std::nullopt);
}

std::optional<BarTable> BarStore::from(const std::string& symbol, BarPeriod period, const DateTime& oldest) {
    return readBars(symbol, period, std::nullopt, std::nullopt, oldest);
}

std::optional<std::chrono::sys_seconds> BarStore::lastRefreshed(const std::string& symbol, BarPeriod period) {
    try {
        SQLite::Statement query(*m_db, "SELECT refreshed_at FROM series WHERE symbol = ? AND period = ?");
        query.bind(1, symbol);
        query.bind(2, std::string(periodKey(period)));
        if (!query.executeStep()) return std::nullopt;
        return std::chrono::sys_seconds(std::chrono::seconds(query.getColumn(0).getInt64()));
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

std::optional<std::vector<SeriesSummary>> BarStore::summary() {
    try {
        SQLite::Statement query(
            *m_db, m_version < kSeriesListingSchemaVersion ? kSeriesListFromBarsQuery : kSeriesListQuery);
        std::vector<SeriesSummary> list;
        while (query.executeStep()) {
            // A key this build does not know cannot come from a store of its
            // own schema version; skip it rather than misname it.
            auto period = periodFromKey(query.getColumn(1).getString());
            if (!period) continue;
            list.push_back(SeriesSummary{
                query.getColumn(0).getString(), *period, query.getColumn(2).getInt(),
                dateFromStored(query.getColumn(3).getInt64()), dateFromStored(query.getColumn(4).getInt64()),
                std::chrono::sys_seconds(std::chrono::seconds(query.getColumn(5).getInt64()))});
        }
        std::sort(list.begin(), list.end(), [](const SeriesSummary& a, const SeriesSummary& b) {
            return a.symbol != b.symbol ? a.symbol < b.symbol : a.period < b.period;
        });
        return list;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

std::string BarStore::integrityCheck() {
    try {
        SQLite::Statement query(*m_db, "PRAGMA integrity_check");
        std::string report;
        while (query.executeStep()) {
            if (!report.empty()) report += '\n';
            report += query.getColumn(0).getString();
        }
        return report;
    } catch (const SQLite::Exception& e) {
        return e.what();
    }
}

}  // namespace zorvik
