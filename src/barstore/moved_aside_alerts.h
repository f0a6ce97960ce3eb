#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "alerts/alert.h"

namespace zorvik {

/// The alerts found in a store file moved aside as damaged.
struct MovedAsideAlerts {
    std::vector<Alert> alerts;
    /// Whether every row could be read; false when damage cut the reading
    /// short (the alerts read before it are kept) or the file has no
    /// readable alerts table.
    bool complete = false;
    /// What stopped the reading, in the database's words; empty when complete.
    std::string failure;
};

/// Reads the alerts of the store file at `file` (normally
/// StoreOpening::movedAside), opened read-only and left as found: whatever
/// rows can be read, however damaged the rest of the file is. Never throws;
/// a file without alerts (an earlier schema, no file) gives none.
MovedAsideAlerts readMovedAsideAlerts(const std::filesystem::path& file);

}  // namespace zorvik
