#pragma once

#include <filesystem>
#include <vector>

namespace zorvik {

/// Marks that this process uses a store, so that the next start can tell
/// whether a copy of the program ended without closing it (killed, crashed,
/// power cut): a file "<store>.in-use-<process id>" made at construction and
/// removed at destruction, which is a clean close. A marker whose process no
/// longer runs was left by an unclean exit, after which a check of the whole
/// file is worth its time; SQLite finds any other damage by itself when it
/// reads the page. One marker per process: the window owns it.
class StoreUseMarker {
public:
    explicit StoreUseMarker(const std::filesystem::path& store);
    ~StoreUseMarker();
    StoreUseMarker(const StoreUseMarker&) = delete;
    StoreUseMarker& operator=(const StoreUseMarker&) = delete;

    /// Whether markers of processes that no longer run were found beside the
    /// store when this one was made.
    bool foundUncleanExit() const { return !m_stale.empty(); }

    /// Removes the markers of those processes: once the store has been
    /// checked (or replaced), the unclean exit has been dealt with.
    void forgetUncleanExit();

private:
    std::filesystem::path m_own;
    std::vector<std::filesystem::path> m_stale;
};

}  // namespace zorvik
