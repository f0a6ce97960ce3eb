#include "barstore/series_listing.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

namespace zorvik {
namespace {

// The listing columns computed from the bars of the series `id` names;
// min and max of a primary key range are each one look-up.
std::string listingOf(const std::string& id) {
    return "bar_count = (SELECT count(*) FROM bars WHERE series_id = " + id +
           "), oldest = (SELECT min(at) FROM bars WHERE series_id = " + id +
           "), newest = (SELECT max(at) FROM bars WHERE series_id = " + id + ")";
}

}  // namespace

void updateSeriesListing(SQLite::Database& db, std::int64_t seriesId) {
    SQLite::Statement update(db, "UPDATE series SET " + listingOf("?1") + " WHERE id = ?1");
    update.bind(1, seriesId);
    update.exec();
}

void adjustSeriesListing(SQLite::Database& db, std::int64_t seriesId, int removed, int added) {
    SQLite::Statement update(db,
                             "UPDATE series SET bar_count = bar_count - ?2 + ?3, "
                             "oldest = (SELECT min(at) FROM bars WHERE series_id = ?1), "
                             "newest = (SELECT max(at) FROM bars WHERE series_id = ?1) WHERE id = ?1");
    update.bind(1, seriesId);
    update.bind(2, removed);
    update.bind(3, added);
    update.exec();
}

void updateEverySeriesListing(SQLite::Database& db) {
    db.exec("UPDATE series SET " + listingOf("series.id"));
}

}  // namespace zorvik
