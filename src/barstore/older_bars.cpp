// Paging a series back in time: pages of older bars joined to the stored
// ones, and the mark that a series has no older bars at the service.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>

#include "barstore/bar_rows.h"
#include "barstore/bar_store.h"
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

BackfillResult BarStore::mergeOlder(const std::string& symbol, BarPeriod period, const BarTable& page) {
    if (!page.rows.empty() && !isSoundReply(page, latestBarDate(period, now()))) return {};
    return writeAtPath([&] { return mergeOlderOnce(symbol, period, page); },
                       [](const std::string& reason) {
                           return BackfillResult{BackfillOutcome::WriteFailed, 0, reason};
                       });
}

BackfillResult BarStore::mergeOlderOnce(const std::string& symbol, BarPeriod period, const BarTable& page) {
    BackfillResult result;
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        const auto series = storedSeries(*m_db, symbol, period);
        if (!series) {
            result.outcome = BackfillOutcome::NoJoint;
            return result;
        }
        if (page.rows.empty()) {
            // The service has nothing up to the oldest stored date.
            markStart(*m_db, *series);
            transaction.commit();
            result.outcome = BackfillOutcome::SeriesStart;
            return result;
        }

        const Bar& joint = page.rows.back();
        SQLite::Statement jointQuery(
            *m_db, std::string("SELECT ") + kBarColumns + " FROM bars WHERE series_id = ? AND at = ?");
        jointQuery.bind(1, series->id);
        jointQuery.bind(2, storedDate(*joint.date));
        if (!jointQuery.executeStep()) {
            result.outcome = BackfillOutcome::NoJoint;
            return result;
        }
        if (!(barOf(jointQuery) == joint)) {  // sound cells: == tells equal bits
            result.outcome = BackfillOutcome::Rebased;
            return result;
        }

        // Dates rise in a sound page: the older bars are a leading run.
        const auto older = std::find_if(page.rows.begin(), page.rows.end(), [&](const Bar& bar) {
            return storedDate(*bar.date) >= series->oldest;
        });
        const auto added = static_cast<int>(older - page.rows.begin());
        if (added == 0) {
            markStart(*m_db, *series);
            result.outcome = BackfillOutcome::SeriesStart;
        } else {
            insertBars(*m_db, series->id, {page.rows.data(), static_cast<std::size_t>(added)});
            updateSeriesListing(*m_db, series->id);
            result.outcome = BackfillOutcome::Joined;
            result.added = added;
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
