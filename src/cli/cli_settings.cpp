/*
 * Reads the run's settings once, based on the program's folder, and derives the bar-store path
 * from their data folder.
 */
#include "cli_settings.h"

namespace zorvik {
namespace {

std::filesystem::path executableDir() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current folder stands in for the program's folder.
    return error ? std::filesystem::current_path(error) : path.parent_path();
}

}  // namespace

const Settings& cliSettings() {
    static const Settings settings = readSettings(executableDir());
    return settings;
}

std::filesystem::path barStorePath() {
    return cliSettings().dataDir / "bars.db";
}

}  // namespace zorvik
