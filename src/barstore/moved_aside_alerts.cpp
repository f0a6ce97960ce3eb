#include "barstore/moved_aside_alerts.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include "barstore/alert_rows.h"
#include "barstore/store_schema.h"

namespace zorvik {

MovedAsideAlerts readMovedAsideAlerts(const std::filesystem::path& file) {
    MovedAsideAlerts found;
    try {
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
        if (db.execAndGet("PRAGMA user_version").getInt() < kAlertsSchemaVersion) {
            found.complete = true;
            return found;
        }
        SQLite::Statement query(db, std::string("SELECT ") + kAlertColumns + " FROM alerts ORDER BY id");
        // Damage elsewhere in the file stops the reading where the table
        // meets it; the rows read before are kept.
        while (query.executeStep())
            if (auto alert = alertOfRow(query)) found.alerts.push_back(std::move(*alert));
        found.complete = true;
    } catch (const SQLite::Exception& e) {
        found.failure = e.what();
    }
    return found;
}

}  // namespace zorvik
