/*
 * Recognises SQLite damage results and closes a damaged connection without checkpointing it.
 */
#include "barstore/sqlite_damage.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace zorvik {

bool isDamageResult(int errorCode) {
    // Extended codes keep their primary code in the low byte, so masking lets them match too.
    const int primary = errorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void closeAsFound(std::unique_ptr<SQLite::Database>& db) {
    if (!db) return;
    sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.reset();
}

}  // namespace zorvik
