#pragma once

#include <atomic>
#include <thread>

struct sqlite3;

namespace zorvik {

/// Interrupts whatever statement runs on a connection while an abort flag is
/// set, within a twentieth of a second: a long statement (the whole-file
/// check) then fails with SQLITE_INTERRUPT instead of holding a closing
/// program. Watches the flag on a thread of its own until destroyed; destroy
/// it before the connection. Without a flag it does nothing.
class InterruptOnAbort {
public:
    InterruptOnAbort(sqlite3* db, const std::atomic<bool>* abort);

private:
    std::jthread m_watch;
};

}  // namespace zorvik
