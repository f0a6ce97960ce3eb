#include "market/settings.h"

#include <cstdlib>

namespace zorvik {
namespace {

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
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

Settings readSettings(const std::filesystem::path& executableDir) {
    Settings settings;
    if (auto url = environmentValue("ZORVIK_SINA_URL")) settings.sinaUrl = withoutTrailingSlash(*url);
    if (auto url = environmentValue("ZORVIK_TENCENT_URL")) settings.tencentUrl = withoutTrailingSlash(*url);
    if (auto url = environmentValue("ZORVIK_DIRECTORY_URL")) settings.directoryUrl = withoutTrailingSlash(*url);
    settings.dataDir = executableDir;
    if (auto dir = environmentValue("ZORVIK_DATA_DIR")) settings.dataDir = *dir;
    return settings;
}

}  // namespace zorvik
