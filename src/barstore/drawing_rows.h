#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawings/drawing.h"

namespace SQLite {
class Database;
}

namespace zorvik {

/// The drawings of `symbol` in the store, by id, with their points.
/// Throws SQLite::Exception when the store cannot be read.
std::vector<Drawing> readDrawings(SQLite::Database& db, const std::string& symbol);

/// Writes `drawing` (a new row for id 0, whose id it then takes, one above
/// every id stored; else the row of its id, created or replaced) with its
/// points, at `now` (seconds
/// since 1970). Each point of a forward-adjusted drawing takes the close of
/// the stored day bar at or before its date as its basis. Throws
/// SQLite::Exception when the store cannot be written.
void writeDrawing(SQLite::Database& db, Drawing& drawing, std::int64_t now);

/// Deletes the row of `drawing` (by its symbol and id).
void deleteDrawing(SQLite::Database& db, const Drawing& drawing);

/// After the day bars of `symbol` changed: each point of its forward-adjusted
/// drawings takes the close of its day bar as its new basis, and with
/// `move` (the series was re-based) is first moved by the ratio of that
/// close to its old basis (rebasedPoint). Points without a stored day bar
/// at or before their date stay as they are.
void rebaseDrawings(SQLite::Database& db, const std::string& symbol, bool move, std::int64_t now);

}  // namespace zorvik
