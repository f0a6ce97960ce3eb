#pragma once

#include <chrono>
#include <filesystem>

namespace zorvik {

/// An exclusive lock of one store among every copy of the program: flock on
/// "<store>.lock" beside it, held from construction to destruction. Opening,
/// inspecting and moving a damaged file aside happen under it, so that two
/// copies starting at once never move each other's new store aside. Waits
/// for the copy that holds it, at most `wait`: a program that holds it
/// longer is stuck, and the caller goes on without the store (timedOut).
/// Where the lock file cannot be made (a read-only folder or mount) nothing
/// can be moved either, and the lock is not held.
class StoreLock {
public:
    StoreLock(const std::filesystem::path& store, std::chrono::milliseconds wait);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Whether the lock is held.
    bool held() const { return m_fd >= 0; }
    /// Whether another holder kept it for the whole wait.
    bool timedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};

}  // namespace zorvik
