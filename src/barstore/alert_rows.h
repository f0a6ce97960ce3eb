#pragma once

#include <optional>
#include <vector>

#include "alerts/alert.h"
#include "alerts/alert_event.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace zorvik {

/// The columns of the alerts table that alertOfRow reads, in its order.
extern const char* const kAlertColumns;

/// The alert of a row selected with kAlertColumns; nothing for a row that
/// cannot be one (an unknown kind, a symbol or date that is not sound).
std::optional<Alert> alertOfRow(SQLite::Statement& row);

/// Inserts `alert` as a new row, whose id it then takes.
void insertAlert(SQLite::Database& db, Alert& alert);

/// Writes every column of the row of `alert.id`; a row that is gone stays gone.
void updateAlert(SQLite::Database& db, const Alert& alert);

/// Writes the state of the row of `alert.id` (name, armed, last
/// observation, last firing); a row that is gone stays gone.
void updateAlertState(SQLite::Database& db, const Alert& alert);

void deleteAlert(SQLite::Database& db, std::int64_t id);

/// Inserts `event` as a new row, whose id it then takes.
void insertAlertEvent(SQLite::Database& db, AlertEvent& event);

/// The newest `limit` events, newest first; rows that cannot be read are left out.
std::vector<AlertEvent> readAlertEvents(SQLite::Database& db, int limit);

}  // namespace zorvik
