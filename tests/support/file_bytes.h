#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "storage/atomic_file.h"

namespace zorvik {

/// The bytes of the file at `path`, or "<missing>" when it cannot be read.
inline std::string bytesOf(const std::filesystem::path& path) {
    return readWholeFile(path).value_or("<missing>");
}

/// Replaces the file at `path` by `bytes`.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zorvik
