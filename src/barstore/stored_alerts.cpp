// The alerts and their events: read by alerts and alertEvents, written by
// applyAlertChange and the record's own changes.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "barstore/alert_rows.h"
#include "barstore/bar_store.h"
#include "barstore/store_schema.h"
#include "barstore/write_at_path.h"

namespace zorvik {

// Runs `body` inside one IMMEDIATE write transaction, through writeAtPath, so it may run more than
// once: again after a replaced file is followed or after damage is recovered from. Any
// SQLite::Exception leaves the transaction uncommitted, so its writes are rolled back, and the
// method returns false.
template <class Body>
bool BarStore::writeAlerts(Body body) {
    return writeAtPath(
        [&] {
            // Checked on each run of the write, after writeAtPath has called upgrade, so a store
            // that was just upgraded to the alerts' version is accepted.
            if (m_readOnly || m_version < kAlertsSchemaVersion) {
                m_lastFailure = "the store cannot be written";
                return false;
            }
            try {
                SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
                body(*m_db);
                transaction.commit();
                return true;
            } catch (const SQLite::Exception& e) {
                failed(e, e.getErrorCode());
                return false;
            }
        },
        [](const std::string&) { return false; });
}

std::optional<std::vector<Alert>> BarStore::alerts() {
    // A store older than the alerts' version has no alerts table; it answers an empty list, not a
    // failure.
    if (m_version < kAlertsSchemaVersion) return std::vector<Alert>{};
    try {
        SQLite::Statement query(*m_db, std::string("SELECT ") + kAlertColumns + " FROM alerts ORDER BY id");
        std::vector<Alert> found;
        while (query.executeStep())
            if (auto alert = alertOfRow(query)) found.push_back(std::move(*alert));
        return found;
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

bool BarStore::applyAlertChange(AlertChange& change) {
    // Written again after a replaced file, the change starts from what the caller gave.
    const AlertChange given = change;
    return writeAlerts([&](SQLite::Database& db) {
        change = given;
        // Every part of the change goes into one transaction, so either all of it is stored or
        // none of it is.
        for (std::int64_t id : change.removed) deleteAlert(db, id);
        for (Alert& alert : change.added) insertAlert(db, alert);
        for (const Alert& alert : change.edited) updateAlert(db, alert);
        for (const Alert& alert : change.observed) updateAlertState(db, alert);
        for (AlertEvent& event : change.events) insertAlertEvent(db, event);
    });
}

bool BarStore::copyAlerts(std::span<const Alert> alerts) {
    return writeAlerts([&](SQLite::Database& db) {
        // Each alert is copied, so insertAlert changes only the local copy and the caller's span
        // stays untouched.
        for (Alert alert : alerts) insertAlert(db, alert);
    });
}

std::optional<std::vector<AlertEvent>> BarStore::alertEvents(int limit) {
    if (m_version < kAlertsSchemaVersion) return std::vector<AlertEvent>{};
    try {
        return readAlertEvents(*m_db, limit);
    } catch (const SQLite::Exception& e) {
        failed(e, e.getErrorCode());
        return std::nullopt;
    }
}

bool BarStore::clearAlertEvents() {
    return writeAlerts([](SQLite::Database& db) { db.exec("DELETE FROM alert_events"); });
}

bool BarStore::markAlertEventsSeen(const std::string& symbol) {
    return writeAlerts([&](SQLite::Database& db) {
        SQLite::Statement mark(db,
                               "UPDATE alert_events SET seen = 1 WHERE seen = 0 AND (? = '' OR symbol = ?)");
        mark.bind(1, symbol);
        mark.bind(2, symbol);
        mark.exec();
    });
}

}  // namespace zorvik
