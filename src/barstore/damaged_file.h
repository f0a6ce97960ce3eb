#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "market/date_time.h"

namespace zorvik {

/// The name a damaged store is moved to: "<name>.damaged-YYYYMMDD-hhmmss"
/// beside it, stamped with `when` (local time).
std::filesystem::path damagedName(const std::filesystem::path& store, const DateTime& when);

/// Moves a damaged store aside under damagedName (with "-2", "-3", ... added
/// when that name is taken), together with its "-wal" and "-shm" files, which
/// belong to it. Returns the new name of the store file, or the reason it
/// could not be moved.
std::variant<std::filesystem::path, std::string> moveDamagedAside(const std::filesystem::path& store,
                                                                  const DateTime& when);

/// The local date and time now, to the second.
DateTime localDateTimeNow();

}  // namespace zorvik
