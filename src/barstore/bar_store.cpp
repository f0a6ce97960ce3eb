#include "barstore/bar_store.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <limits>

#include "barstore/bar_rows.h"
#include "barstore/sound_reply.h"
#include "barstore/stored_date.h"

namespace zorvik {
namespace {

// Cells of sound replies are never NaN or -0, so == tells equal bits.
bool sameBars(const std::vector<Bar>& a, const std::vector<Bar>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

BarStore::BarStore(std::unique_ptr<SQLite::Database> db) : m_db(std::move(db)) {}

BarStore::~BarStore() = default;

MergeResult BarStore::merge(const std::string& symbol, BarPeriod period, const BarTable& reply,
                            std::chrono::sys_seconds refreshedAt) {
    MergeResult result;
    if (!isSoundReply(reply)) return result;
    try {
        // Immediate: take the write lock first, so a second copy of the
        // program waits (busy time-out) instead of failing half-way.
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);

        SQLite::Statement series(
            *m_db,
            "INSERT INTO series (symbol, period, refreshed_at) VALUES (?, ?, ?) "
            "ON CONFLICT (symbol, period) DO UPDATE SET refreshed_at = excluded.refreshed_at "
            "RETURNING id");
        series.bind(1, symbol);
        series.bind(2, std::string(periodKey(period)));
        series.bind(3, static_cast<std::int64_t>(refreshedAt.time_since_epoch().count()));
        series.executeStep();
        const std::int64_t seriesId = series.getColumn(0).getInt64();
        series.reset();  // finishes the statement so the transaction can commit

        const std::int64_t oldest = storedDate(*reply.rows.front().date);

        // A lagging reply ends before the stored bars do; the transaction is
        // left uncommitted, so not even the refresh time changes.
        SQLite::Statement newestQuery(*m_db, "SELECT max(at) FROM bars WHERE series_id = ?");
        newestQuery.bind(1, seriesId);
        newestQuery.executeStep();
        if (!newestQuery.getColumn(0).isNull() &&
            newestQuery.getColumn(0).getInt64() > storedDate(*reply.rows.back().date)) {
            result.outcome = MergeOutcome::Stored;
            return result;
        }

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
            SQLite::Statement erase(*m_db, rebased ? "DELETE FROM bars WHERE series_id = ?"
                                                   : "DELETE FROM bars WHERE series_id = ? AND at >= ?");
            erase.bind(1, seriesId);
            if (!rebased) erase.bind(2, oldest);
            erase.exec();

            insertBars(*m_db, seriesId, reply.rows);
        }
        transaction.commit();
        result.outcome = MergeOutcome::Stored;
        result.changed = rebased || replaced;
    } catch (const SQLite::Exception& e) {
        result.outcome = MergeOutcome::WriteFailed;
        result.reason = e.what();
    }
    return result;
}

std::optional<BarTable> BarStore::readBars(const std::string& symbol, BarPeriod period,
                                           std::optional<int> newest, std::optional<DateTime> end) {
    try {
        // Newest first with a limit, then turned round: row 0 is the oldest.
        SQLite::Statement query(*m_db, std::string("SELECT ") + kBarColumns +
                                           " FROM bars WHERE series_id = "
                                           "(SELECT id FROM series WHERE symbol = ? AND period = ?) "
                                           "AND at <= ? ORDER BY at DESC LIMIT ?");
        query.bind(1, symbol);
        query.bind(2, std::string(periodKey(period)));
        query.bind(3, end ? storedDate(*end) : std::numeric_limits<std::int64_t>::max());
        query.bind(4, newest.value_or(-1));  // a negative limit is no limit
        BarTable table;
        while (query.executeStep()) table.rows.push_back(barOf(query));
        std::reverse(table.rows.begin(), table.rows.end());
        return table;
    } catch (const SQLite::Exception& e) {
        m_lastFailure = e.what();
        return std::nullopt;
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

std::optional<std::chrono::sys_seconds> BarStore::lastRefreshed(const std::string& symbol, BarPeriod period) {
    try {
        SQLite::Statement query(*m_db, "SELECT refreshed_at FROM series WHERE symbol = ? AND period = ?");
        query.bind(1, symbol);
        query.bind(2, std::string(periodKey(period)));
        if (!query.executeStep()) return std::nullopt;
        return std::chrono::sys_seconds(std::chrono::seconds(query.getColumn(0).getInt64()));
    } catch (const SQLite::Exception& e) {
        m_lastFailure = e.what();
        return std::nullopt;
    }
}

std::optional<std::vector<SeriesSummary>> BarStore::summary() {
    try {
        SQLite::Statement query(*m_db,
                                "SELECT s.symbol, s.period, count(*), min(b.at), max(b.at), s.refreshed_at "
                                "FROM series s JOIN bars b ON b.series_id = s.id GROUP BY s.id");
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
        m_lastFailure = e.what();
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
