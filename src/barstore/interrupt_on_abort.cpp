#include "barstore/interrupt_on_abort.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zorvik {

InterruptOnAbort::InterruptOnAbort(sqlite3* db, const std::atomic<bool>* abort) {
    if (!abort) return;
    m_watch = std::jthread([db, abort](std::stop_token done) {
        // Whoever sets the flag does not wake this thread: it looks every
        // 50 ms, and its own end wakes it at once. It interrupts again at
        // every look, as SQLite forgets an interrupt that comes while no
        // statement runs.
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        while (!done.stop_requested()) {
            wake.wait_for(lock, done, std::chrono::milliseconds(50), [] { return false; });
            if (abort->load()) sqlite3_interrupt(db);
        }
    });
}

}  // namespace zorvik
