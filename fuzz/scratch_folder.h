#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zorvik::fuzz {

/// A private folder for the files a target writes, removed when the process
/// ends. It lives in /dev/shm when there is one: the stores flush every file
/// to disk, which on a real disk would slow each run to a crawl.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
        m_path = base / ("zorvik-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path, error);
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace zorvik::fuzz
