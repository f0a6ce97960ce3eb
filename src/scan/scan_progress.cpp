/*
 * Formats a scan's progress as a 20-character bar, counts and an estimate of the time left.
 */
#include "scan/scan_progress.h"

#include <cstdio>

namespace zorvik {
namespace {

constexpr std::size_t kBarWidth = 20;

std::string clockText(long long seconds) {
    char text[32];
    // Example: 3725 s reads 1:02:05, and 125 s reads 2:05.
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    }
    return text;
}

}  // namespace

std::string progressLine(const ScanProgress& progress, std::chrono::milliseconds elapsed) {
    // A scan of no securities shows a full bar instead of dividing by zero. Otherwise 37 of 100
    // gives 20 * 37 / 100 = 7 filled.
    const std::size_t filled = progress.total == 0 ? kBarWidth : kBarWidth * progress.done / progress.total;
    std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
    line += std::to_string(progress.done) + "/" + std::to_string(progress.total) + ", " +
            std::to_string(progress.failed) + " failed, ";
    if (progress.done == 0) return line + "--:-- left";
    const std::size_t left = progress.total - progress.done;
    // Example: 12000 ms for 37 done with 63 left gives 12000 * 63 / 37 = 20432 ms, rounded up to
    // 21 s, shown as 0:21.
    const long long leftMs =
        elapsed.count() * static_cast<long long>(left) / static_cast<long long>(progress.done);
    return line + clockText((leftMs + 999) / 1000) + " left";
}

}  // namespace zorvik
