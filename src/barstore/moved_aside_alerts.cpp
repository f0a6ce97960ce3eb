#include "barstore/moved_aside_alerts.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include "barstore/alert_rows.h"
#include "barstore/file_uri.h"
#include "barstore/store_schema.h"

namespace zorvik {

namespace {

// Reads the alerts table of the file opened as `uri`; throws where SQLite
// cannot go on, leaving in `found` what was read before.
void readAlertRows(const std::string& uri, MovedAsideAlerts& found) {
    SQLite::Database db(uri, SQLite::OPEN_READONLY | SQLite::OPEN_URI);
    if (db.execAndGet("PRAGMA user_version").getInt() < kAlertsSchemaVersion) {
        found.complete = true;
        return;
    }
    SQLite::Statement query(db, std::string("SELECT ") + kAlertColumns + " FROM alerts ORDER BY id");
    // Damage elsewhere in the file stops the reading where the table
    // meets it; the rows read before are kept.
    while (query.executeStep())
        if (auto alert = alertOfRow(query)) found.alerts.push_back(std::move(*alert));
    found.complete = true;
}

}  // namespace

MovedAsideAlerts readMovedAsideAlerts(const std::filesystem::path& file) {
    MovedAsideAlerts found;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        found.failure = "no file " + file.string();
        return found;
    }
    try {
        readAlertRows(fileUri(file) + "?mode=ro", found);
    } catch (const SQLite::Exception& e) {
        found.failure = e.what();
    }
    if (found.complete || !found.alerts.empty()) return found;
    // A log beside the file that cannot be read with it (no "-shm", a
    // damaged log) leaves the file itself, read as it is without the log.
    try {
        readAlertRows(fileUri(file) + "?immutable=1", found);
        if (found.complete) found.failure.clear();
    } catch (const SQLite::Exception& e) {
        found.failure = e.what();
    }
    return found;
}

}  // namespace zorvik
