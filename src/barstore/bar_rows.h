#pragma once

#include <cstdint>
#include <span>

#include "market/bar_table.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace zorvik {

/// The columns of a bar in the bars table, in the order barOf reads them.
inline constexpr const char* kBarColumns = "at, open, high, low, close, volume";

/// The bar of the current row of a query that selected kBarColumns.
Bar barOf(SQLite::Statement& query);

/// Inserts `bars` (sound: dated, prices present) into series `seriesId`.
/// Throws SQLite::Exception when the store cannot be written.
void insertBars(SQLite::Database& db, std::int64_t seriesId, std::span<const Bar> bars);

}  // namespace zorvik
