#pragma once

#include <memory>

namespace SQLite {
class Database;
}

namespace zorvik {

/// Whether an SQLite result code (primary or extended) says the file is
/// damaged: SQLITE_CORRUPT or SQLITE_NOTADB.
bool isDamageResult(int errorCode);

/// Closes a connection to a damaged file and leaves the file as it was
/// found: without the checkpoint that would copy the write-ahead log into
/// it on close, and keeping the log, so that both can be moved aside as they
/// were.
void closeAsFound(std::unique_ptr<SQLite::Database>& db);

}  // namespace zorvik
