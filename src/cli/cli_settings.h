#pragma once

#include <filesystem>

#include "market/settings.h"

namespace zorvik {

/// The settings of this run (service URLs, data folder), read from the
/// environment on first use, with the folder of the running program as the
/// executable's folder.
const Settings& cliSettings();

/// Where the bar store of this run lies: bars.db in the data folder.
std::filesystem::path barStorePath();

}  // namespace zorvik
