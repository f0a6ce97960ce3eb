/*
 * Checks progressLine: a 20-cell bar filled by done over total, the done, total and failed counts,
 * and the time left estimated from the elapsed time per finished security, or "--:--" before any
 * finishes.
 */
#include "scan/scan_progress.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using namespace std::chrono_literals;

TEST(ScanProgressLine, ShowsDoneTotalFailuresAndTheTimeLeft) {
    const struct {
        ScanProgress progress;
        std::chrono::milliseconds elapsed;
        const char* line;
    } cases[] = {
        {{0, 0, 100}, 0ms, "[....................] 0/100, 0 failed, --:-- left"},
        {{25, 2, 100}, 10s, "[#####...............] 25/100, 2 failed, 0:30 left"},
        {{37, 0, 100}, 12345ms, "[#######.............] 37/100, 0 failed, 0:22 left"},
        {{1, 1, 5171}, 2s, "[....................] 1/5171, 1 failed, 2:52:20 left"},
        {{100, 3, 100}, 40s, "[####################] 100/100, 3 failed, 0:00 left"},
    };
    for (const auto& c : cases) EXPECT_EQ(progressLine(c.progress, c.elapsed), c.line);
}

}  // namespace
}  // namespace zorvik
