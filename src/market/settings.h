#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zorvik {

/// Where the program gets its data; read once at start from the environment.
struct Settings {
    std::string sinaUrl = "https://money.finance.sina.com.cn";   ///< scheme and host
    std::string tencentUrl = "https://proxy.finance.qq.com";     ///< scheme and host
    std::optional<std::string> directoryUrl;                      ///< code-directory host
    std::filesystem::path dataDir;  ///< folder of my.txt, dmjx.txt and pic/
};

/// Reads ZORVIK_SINA_URL, ZORVIK_TENCENT_URL, ZORVIK_DIRECTORY_URL and
/// ZORVIK_DATA_DIR; an unset or empty variable keeps the default. The data
/// folder defaults to executableDir.
Settings readSettings(const std::filesystem::path& executableDir);

}  // namespace zorvik
