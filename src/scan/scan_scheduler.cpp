/*
 * Runs the scan on a pool of threads that take target indices from a shared atomic counter. Each
 * result lands in the slot of its target, so the returned results keep the targets' order
 * whichever thread finished them. The progress counts, the result slots and the callback are all
 * reached under one mutex.
 */
#include "scan/scan_scheduler.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace zorvik {

ScanRun runScan(const std::vector<ScanTarget>& targets, int jobs, const ScanWorkerFactory& makeWorker,
                const std::atomic<bool>& stop, const std::function<void(const ScanProgress&)>& onProgress) {
    std::vector<std::optional<ScanResult>> finished(targets.size());
    std::atomic<std::size_t> next{0};
    std::mutex progressMutex;
    ScanProgress progress{0, 0, targets.size()};

    auto work = [&] {
        ScanWorker worker;
        // Each thread builds its worker on first use, inside the try. A throwing factory then
        // gives an error row, and it is tried again for the next target.
        for (std::size_t i = next++; i < targets.size() && !stop; i = next++) {
            std::optional<ScanResult> result;
            try {
                if (!worker) worker = makeWorker();
                result = worker(targets[i]);
            } catch (const std::exception& error) {
                // One security's fault must not end the scan of the others.
                result = failedScan(targets[i], std::string("internal error: ") + error.what(),
                                    std::string("内部错误：") + error.what());
            }
            // A worker that returns nothing was stopped; that target is left out and not counted.
            if (!result) continue;
            std::lock_guard lock(progressMutex);
            ++progress.done;
            if (!result->evaluation) ++progress.failed;
            finished[i] = std::move(result);
            if (onProgress) onProgress(progress);
        }
    };

    // A jobs value of 0 or less still gives one thread; no targets give no threads.
    const std::size_t threadCount =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), targets.size());
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(work);
    // Clearing the jthreads joins them, so finished and progress are read only after every thread
    // has ended.
    threads.clear();  // joins

    ScanRun run;
    run.results.reserve(progress.done);
    for (std::optional<ScanResult>& result : finished) {
        if (result) run.results.push_back(std::move(*result));
    }
    // A stop that comes after every target has finished does not count as stopped.
    run.stopped = stop && run.results.size() < targets.size();
    return run;
}

}  // namespace zorvik
