#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

/// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

/// The bytes up to the first CR or LF (the whole content when there is none).
std::string firstLine(std::string_view content);

/// Writes bytes to a temporary file in the same folder, flushes it to disk and
/// renames it over `path`, so a crash or a full disk leaves the old file or the
/// new one, never a truncated one. On failure returns the reason and leaves
/// `path` untouched.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zorvik
