/*
 * Checks that InterruptOnAbort, given a connection handle and an atomic flag, makes a running
 * statement fail with SQLITE_INTERRUPT once the flag is true. This holds whether the flag is set
 * before the statement starts or from another thread while it runs. While the flag stays false,
 * statements run to their end.
 */
#include "barstore/interrupt_on_abort.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace zorvik {
namespace {

// Counts without end: only an interrupt ends it, so a watch that failed to
// interrupt would hold the test until its time-out.
constexpr const char* kEndless =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

// Returns the SQLite error code that the endless query throws with, or SQLITE_OK if it returned
// without throwing.
int errorOfEndless(SQLite::Database& db) {
    try {
        SQLite::Statement endless(db, kEndless);
        endless.executeStep();
    } catch (const SQLite::Exception& e) {
        return e.getErrorCode();
    }
    return SQLITE_OK;
}

TEST(InterruptOnAbort, AFlagSetBeforeOrDuringAStatementInterruptsIt) {
    for (const bool setBefore : {true, false}) {
        SCOPED_TRACE(setBefore ? "set before" : "set from another thread");
        SQLite::Database db(":memory:");
        std::atomic<bool> abort{setBefore};
        const InterruptOnAbort watch(db.getHandle(), &abort);
        std::jthread setter;
        // The setter may run before or after executeStep starts, and either order must interrupt.
        // The jthread joins when the loop body ends, before the watch and the database go.
        if (!setBefore) setter = std::jthread([&abort] { abort = true; });
        EXPECT_EQ(errorOfEndless(db), SQLITE_INTERRUPT);
    }
}

TEST(InterruptOnAbort, AFlagNeverSetLetsStatementsFinish) {
    SQLite::Database db(":memory:");
    std::atomic<bool> abort{false};
    const InterruptOnAbort watch(db.getHandle(), &abort);
    // Bounded at 300000 rows so it ends by itself; the full count shows the statement was not cut
    // short.
    SQLite::Statement count(
        db,
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300000) "
        "SELECT count(*) FROM c");
    ASSERT_TRUE(count.executeStep());
    EXPECT_EQ(count.getColumn(0).getInt(), 300000);
}

}  // namespace
}  // namespace zorvik
