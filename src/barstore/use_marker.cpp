#include "barstore/use_marker.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace zorvik {
namespace {

// Whether the process of that id runs. A process of another user answers
// EPERM and runs too. An id taken over by an unrelated process also counts
// as running: then the check is skipped, and SQLite still finds damage on
// the pages it reads.
bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

StoreUseMarker::StoreUseMarker(const std::filesystem::path& store) {
    const std::string prefix = store.filename().string() + ".in-use-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        pid_t pid = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (failure != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
        if (pid != ::getpid() && !processRuns(pid)) m_stale.push_back(entry.path());
    }
    m_own = store.parent_path() / (prefix + std::to_string(::getpid()));
    // In a read-only folder no marker can be made; nothing is written there either.
    std::ofstream(m_own, std::ios::trunc);
}

StoreUseMarker::~StoreUseMarker() {
    std::error_code ignored;
    std::filesystem::remove(m_own, ignored);
}

void StoreUseMarker::forgetUncleanExit() {
    std::error_code ignored;
    for (const auto& stale : m_stale) std::filesystem::remove(stale, ignored);
    m_stale.clear();
}

}  // namespace zorvik
