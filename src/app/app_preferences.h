#pragma once

#include <filesystem>

#include "market/current_security.h"

namespace zorvik {

/// What the window remembers from one start to the next.
struct AppPreferences {
    bool autoRefresh = true;       ///< the 设置/自动刷新 item is checked
    bool timeLinked = false;       ///< the 设置/时间联动 item is checked
    bool showQuotes = true;        ///< the 设置/显示行情 item is checked: the watchlist's quote columns
    bool magnet = false;           ///< 磁吸 on the 画线工具 tool bar is checked
    bool alertSound = false;       ///< the 设置/预警声音 item is checked: a fired alert also sounds
    CurrentSecurity lastSecurity;  ///< the security shown last
};

/// The file in the data folder that holds the preferences.
std::filesystem::path preferencesPath(const std::filesystem::path& dataDir);

/// Reads the preferences; a missing or unreadable file, or a line it does not
/// know, leaves the defaults.
AppPreferences readPreferences(const std::filesystem::path& file);

/// Writes the preferences atomically (UTF-8 lines key=value). A failure
/// leaves the old file and is not reported: the next start uses the defaults.
void writePreferences(const std::filesystem::path& file, const AppPreferences& preferences);

}  // namespace zorvik
