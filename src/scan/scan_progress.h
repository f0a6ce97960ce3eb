#pragma once

#include <chrono>
#include <string>

#include "scan/scan_scheduler.h"

namespace zorvik {

/// The progress bar of a scan as one line of text without a line end:
/// "[#######.............] 37/100, 2 failed, 0:12 left". The time left is the
/// time per finished security so far times the securities left, in minutes
/// and seconds (hours when longer); it reads "--:--" before the first.
std::string progressLine(const ScanProgress& progress, std::chrono::milliseconds elapsed);

}  // namespace zorvik
