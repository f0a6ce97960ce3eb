#pragma once

#include <filesystem>

namespace zorvik {

/// An exclusive lock of one store among every copy of the program: flock on
/// "<store>.lock" beside it, held from construction to destruction. Opening,
/// inspecting and moving a damaged file aside happen under it, so that two
/// copies starting at once never move each other's new store aside. Waits
/// for the copy that holds it. Where the lock file cannot be made (a
/// read-only folder or mount) nothing can be moved either, and the lock is
/// not held.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& store);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Whether the lock is held.
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace zorvik
