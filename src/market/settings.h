#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zorvik {

/// Where the program gets its data; read once at start from the environment.
struct Settings {
    std::string sinaUrl = "https://money.finance.sina.com.cn";  ///< scheme and host
    std::string tencentUrl = "https://proxy.finance.qq.com";    ///< scheme and host
    std::string quoteUrl = "https://qt.gtimg.cn";               ///< scheme and host of the quote service
    std::optional<std::string> directoryUrl;                    ///< code-directory host
    std::filesystem::path dataDir;                              ///< folder of my.txt, dmjx.txt and pic/
};

/// What decides the data folder, gathered from the environment and the file
/// system by readSettings; an unset variable is "".
struct DataDirFacts {
    std::string dataDirVariable;          ///< ZORVIK_DATA_DIR
    std::filesystem::path executableDir;  ///< folder of the running program
    bool executableDirWritable = false;   ///< the user may create files there
    /// executableDir is the bin/ of an installed prefix: ../share/zorvik exists.
    bool installed = false;
    std::string xdgDataHome;  ///< XDG_DATA_HOME
    std::string home;         ///< HOME
};

/// The data folder: ZORVIK_DATA_DIR when set; else the executable's folder
/// when the user can write it and it is not the bin/ of an installation
/// (root can write anywhere, and data does not belong among programs); else
/// $XDG_DATA_HOME/zorvik for an absolute XDG_DATA_HOME, else
/// $HOME/.local/share/zorvik; with no HOME either, the executable's folder.
std::filesystem::path chooseDataDir(const DataDirFacts& facts);

/// Reads ZORVIK_SINA_URL, ZORVIK_TENCENT_URL, ZORVIK_QUOTE_URL,
/// ZORVIK_DIRECTORY_URL and ZORVIK_DATA_DIR; an unset or empty variable keeps the default. The data
/// folder follows chooseDataDir; a per-user folder is created when missing,
/// since the callers write into it.
Settings readSettings(const std::filesystem::path& executableDir);

}  // namespace zorvik
