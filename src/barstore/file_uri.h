#pragma once

#include <filesystem>
#include <string>

namespace zorvik {

/// The "file:" URI of a path for SQLite's URI filenames: the characters a
/// URI gives meaning to ('%', '?', '#') are escaped, so parameters can follow.
std::string fileUri(const std::filesystem::path& path);

}  // namespace zorvik
