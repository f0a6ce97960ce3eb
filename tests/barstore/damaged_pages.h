#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace zorvik {

/// The page size of a store this program creates.
inline constexpr int kStorePageSize = 4096;

/// The leaf pages of the bars, in key order: series by series, oldest bar first.
inline std::vector<int> barLeaves(const std::filesystem::path& path) {
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    SQLite::Statement query(
        db, "SELECT pageno FROM dbstat WHERE name = 'bars' AND pagetype = 'leaf' ORDER BY path");
    std::vector<int> pages;
    while (query.executeStep()) pages.push_back(query.getColumn(0).getInt());
    return pages;
}

/// Overwrites one page of the file, as a bad sector or a stray write would;
/// false when the file has no such page.
inline bool damagePage(const std::filesystem::path& path, int page) {
    std::string bytes = bytesOf(path);
    if (static_cast<std::size_t>(page) * kStorePageSize > bytes.size()) return false;
    std::fill(bytes.begin() + (page - 1) * kStorePageSize, bytes.begin() + page * kStorePageSize, '\x5a');
    writeBytes(path, bytes);
    return true;
}

}  // namespace zorvik
