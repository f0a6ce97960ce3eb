#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "scan/scan_result.h"

namespace zorvik {

/// How far a scan has come.
struct ScanProgress {
    std::size_t done = 0;    ///< securities scanned, evaluated or not
    std::size_t failed = 0;  ///< of those, the ones that could not be evaluated
    std::size_t total = 0;   ///< securities to scan
};

/// Scans one security on the thread that made it; nothing when the scan was
/// stopped before the security was finished.
using ScanWorker = std::function<std::optional<ScanResult>(const ScanTarget&)>;

/// Makes the worker of one thread, on that thread: each has its own store
/// connection and fetcher.
using ScanWorkerFactory = std::function<ScanWorker()>;

/// What a scan ends with.
struct ScanRun {
    /// The finished securities, in the order of the targets.
    std::vector<ScanResult> results;
    /// The stop flag ended the scan before every security was finished.
    bool stopped = false;
};

/// Scans the targets on `jobs` threads (at most one per target), each taking
/// the next unscanned target until none is left or `stop` is set; a thread
/// downloads one thing at a time, so at most `jobs` downloads run at once.
/// A worker that throws gives an error row instead. `onProgress` is called
/// after every finished security, one call at a time.
ScanRun runScan(const std::vector<ScanTarget>& targets, int jobs, const ScanWorkerFactory& makeWorker,
                const std::atomic<bool>& stop, const std::function<void(const ScanProgress&)>& onProgress);

}  // namespace zorvik
