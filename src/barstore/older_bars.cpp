// Paging a series back in time: pages of older bars joined to the stored
// ones, and the mark that a series has no older bars at the service.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "barstore/bar_rows.h"
#include "barstore/bar_store.h"
#include "barstore/drawing_rows.h"
#include "barstore/latest_bar_date.h"
#include "barstore/series_listing.h"
#include "barstore/sound_reply.h"
#include "barstore/stored_date.h"
#include "barstore/write_at_path.h"

namespace zorvik {
namespace {

// The id and oldest stored date of a series; nothing when no bar is stored.
struct StoredSeries {
    std::int64_t id = 0;
    std::int64_t oldest = 0;
};

std::optional<StoredSeries> storedSeries(SQLite::Database& db, const std::string& symbol, BarPeriod period) {
    SQLite::Statement query(db,
                            "SELECT s.id, min(b.at) FROM series s JOIN bars b ON b.series_id = s.id "
                            "WHERE s.symbol = ? AND s.period = ? GROUP BY s.id");
    query.bind(1, symbol);
    query.bind(2, std::string(periodKey(period)));
    if (!query.executeStep()) return std::nullopt;
    return StoredSeries{query.getColumn(0).getInt64(), query.getColumn(1).getInt64()};
}

void markStart(SQLite::Database& db, const StoredSeries& series) {
    SQLite::Statement mark(db, "INSERT OR REPLACE INTO series_start (series_id, oldest) VALUES (?, ?)");
    mark.bind(1, series.id);
    mark.bind(2, series.oldest);
    mark.exec();
}

}  // namespace

BackfillResult BarStore::mergeOlder(const std::string& symbol, BarPeriod period, const BarTable& page,
                                    const OlderPageRange& asked) {
    if (!page.rows.empty() && !isSoundReply(page, latestBarDate(period, now()))) return {};
    return writeAtPath([&] { return mergeOlderOnce(symbol, period, page, asked); },
                       [](const std::string& reason) {
                           return BackfillResult{BackfillOutcome::WriteFailed, 0, reason};
                       });
}

BackfillResult BarStore::mergeOlderOnce(const std::string& symbol, BarPeriod period, const BarTable& page,
                                        const OlderPageRange& asked) {
    BackfillResult result;
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        const auto series = storedSeries(*m_db, symbol, period);
        // A page asked up to another date says nothing of what lies before the oldest stored bar.
        if (!series || storedDate(asked.end) != series->oldest) {
            result.outcome = BackfillOutcome::NoJoint;
            return result;
        }
        // The joint is the oldest stored bar: a page that holds a later one
        // came from a service that ignored the dates asked for, and its
        // "nothing older" would be false.
        int added = 0;
        if (!page.rows.empty()) {
            const Bar& joint = page.rows.back();
            const std::int64_t jointAt = storedDate(*joint.date);
            if (jointAt != series->oldest) {
                result.outcome =
                    jointAt > series->oldest ? BackfillOutcome::PastJoint : BackfillOutcome::NoJoint;
                return result;
            }
            SQLite::Statement jointQuery(
                *m_db, std::string("SELECT ") + kBarColumns + " FROM bars WHERE series_id = ? AND at = ?");
            jointQuery.bind(1, series->id);
            jointQuery.bind(2, jointAt);
            if (!jointQuery.executeStep() ||
                !(barOf(jointQuery) == joint)) {  // sound cells: == tells equal bits
                result.outcome = BackfillOutcome::Rebased;
                return result;
            }
            // Dates rise in a sound page: all but the joint are older.
            added = static_cast<int>(page.rows.size()) - 1;
        }
        if (added > 0) {
            insertBars(*m_db, series->id, {page.rows.data(), static_cast<std::size_t>(added)});
            updateSeriesListing(*m_db, series->id);
            // Points older than the bars a re-basing merge left were not
            // moved then; the older bars, in today's prices, move them now.
            if (period == BarPeriod::Day && m_version >= kDrawingsSchemaVersion)
                rebaseDrawings(*m_db, symbol, true, now().time_since_epoch().count());
            result.outcome = BackfillOutcome::Joined;
            result.added = added;
        } else if (reachesMarketStart(asked)) {
            markStart(*m_db, *series);
            result.outcome = BackfillOutcome::SeriesStart;
        } else {
            // A shorter page may end inside a suspension: no start yet.
            result.outcome = BackfillOutcome::NothingOlder;
            return result;
        }
        transaction.commit();
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        result = BackfillResult{BackfillOutcome::WriteFailed, 0, e.what()};
    }
    return result;
}

std::optional<bool> BarStore::reachesSeriesStart(const std::string& symbol, BarPeriod period) {
    // Stores older than the mark never recorded a start.
    if (m_version < kSeriesStartSchemaVersion) return false;
    try {
        const auto series = storedSeries(*m_db, symbol, period);
        if (!series) return false;
        SQLite::Statement query(*m_db, "SELECT oldest FROM series_start WHERE series_id = ?");
        query.bind(1, series->id);
        return query.executeStep() && query.getColumn(0).getInt64() == series->oldest;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

}  // namespace zorvik
