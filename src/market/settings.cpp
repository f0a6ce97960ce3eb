/*
 * Builds the program's Settings from environment variables and the file system. readSettings
 * replaces each service URL whose variable is set and non-empty, then gathers DataDirFacts and
 * passes them to chooseDataDir, which only decides and touches nothing. The chosen folder is
 * created afterwards unless ZORVIK_DATA_DIR named it or it is the executable's own folder.
 */
#include "market/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace zorvik {
namespace {

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so setting one to "" keeps the default.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// "http://host/" and "http://host" name the same base; paths are appended
// with their own leading "/".
std::string withoutTrailingSlash(std::string url) {
    if (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

std::filesystem::path chooseDataDir(const DataDirFacts& facts) {
    if (!facts.dataDirVariable.empty()) return facts.dataDirVariable;
    // A writable executable folder is chosen only outside an installed prefix; otherwise the
    // choice falls through to the per-user folders.
    if (facts.executableDirWritable && !facts.installed) return facts.executableDir;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
    const std::filesystem::path xdg(facts.xdgDataHome);
    if (xdg.is_absolute()) return xdg / "zorvik";
    if (!facts.home.empty()) return std::filesystem::path(facts.home) / ".local" / "share" / "zorvik";
    return facts.executableDir;
}

Settings readSettings(const std::filesystem::path& executableDir) {
    Settings settings;
    if (auto url = environmentValue("ZORVIK_SINA_URL")) settings.sinaUrl = withoutTrailingSlash(*url);
    if (auto url = environmentValue("ZORVIK_TENCENT_URL")) settings.tencentUrl = withoutTrailingSlash(*url);
    if (auto url = environmentValue("ZORVIK_QUOTE_URL")) settings.quoteUrl = withoutTrailingSlash(*url);
    if (auto url = environmentValue("ZORVIK_DIRECTORY_URL"))
        settings.directoryUrl = withoutTrailingSlash(*url);

    std::error_code error;
    DataDirFacts facts;
    facts.dataDirVariable = environmentValue("ZORVIK_DATA_DIR").value_or("");
    facts.executableDir = executableDir;
    // access tests write permission on the folder itself; any failure, including a missing folder,
    // reads as not writable.
    facts.executableDirWritable = ::access(executableDir.c_str(), W_OK) == 0;
    // The error code keeps a failing check from throwing; a failure reads as not installed.
    facts.installed = std::filesystem::is_directory(executableDir / ".." / "share" / "zorvik", error);
    facts.xdgDataHome = environmentValue("XDG_DATA_HOME").value_or("");
    facts.home = environmentValue("HOME").value_or("");
    settings.dataDir = chooseDataDir(facts);
    // A folder named by ZORVIK_DATA_DIR is used as given and never created here.
    if (facts.dataDirVariable.empty() && settings.dataDir != executableDir)
        std::filesystem::create_directories(settings.dataDir,
                                            error);  // a failure shows when a file is written
    return settings;
}

}  // namespace zorvik
