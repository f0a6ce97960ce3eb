/*
 * Tests runScan, which runs a worker over each target on at most `jobs` threads and returns one
 * result per finished target in the order of the target list, plus whether it was stopped. The
 * progress callback is called once per target with done, failed and total counts. A worker
 * returning nullopt after the stop flag is set ends the scan and keeps only what finished before;
 * a worker that throws yields an error row and the rest still run. An empty list never calls the
 * worker factory.
 */
#include "scan/scan_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace zorvik {
namespace {

std::vector<ScanTarget> targets(int count) {
    std::vector<ScanTarget> list;
    // Symbols run sh601000, sh601001 and so on, each unique, so result order can be checked by
    // symbol.
    for (int i = 0; i < count; ++i) list.push_back({"sh60" + std::to_string(1000 + i), "", ""});
    return list;
}

ScanResult errorRow(const ScanTarget& target) {
    // Every worker returns a failed result, so the last progress report counts every target as
    // failed.
    return failedScan(target, "failed " + target.symbol, "");
}

TEST(ScanScheduler, RunsAtMostJobsWorkersAtOnceAndReachesThatMany) {
    for (int jobs : {1, 3, 8}) {
        SCOPED_TRACE(jobs);
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
        int most = 0;
        int started = 0;
        // Distinct thread ids seen by the worker; their count must stay at or below jobs.
        std::set<std::thread::id> threads;
        const auto list = targets(20);
        // Each of the first `jobs` calls waits until `jobs` calls run at once,
        // so a scheduler with fewer threads would never finish.
        auto makeWorker = [&]() -> ScanWorker {
            return [&](const ScanTarget& target) -> std::optional<ScanResult> {
                std::unique_lock lock(mutex);
                threads.insert(std::this_thread::get_id());
                most = std::max(most, ++running);
                // Only the first `jobs` calls block, each until `jobs` calls have started; later
                // calls pass straight through, so with 20 targets the run still ends.
                if (++started <= jobs) {
                    changed.notify_all();
                    // The wait releases the mutex, letting the other blocked calls enter and raise
                    // running.
                    changed.wait(lock, [&] { return started >= jobs; });
                }
                --running;
                return errorRow(target);
            };
        };
        std::vector<ScanProgress> reports;
        // The stop flag is a temporary that stays false; the callback keeps every report for the
        // checks below.
        ScanRun run = runScan(list, jobs, makeWorker, std::atomic<bool>{false},
                              [&](const ScanProgress& p) { reports.push_back(p); });
        EXPECT_EQ(most, jobs);
        EXPECT_LE(threads.size(), static_cast<std::size_t>(jobs));
        EXPECT_FALSE(run.stopped);
        ASSERT_EQ(run.results.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(run.results[i].target.symbol, list[i].symbol);
        // One report per target, the last showing 20 done, 20 failed, 20 total.
        ASSERT_EQ(reports.size(), list.size());
        EXPECT_EQ(reports.back().done, 20u);
        EXPECT_EQ(reports.back().failed, 20u);
        EXPECT_EQ(reports.back().total, 20u);
    }
}

TEST(ScanScheduler, AStopKeepsTheFinishedSecuritiesOnly) {
    std::atomic<bool> stop{false};
    const auto list = targets(10);
    auto makeWorker = [&]() -> ScanWorker {
        return [&](const ScanTarget& target) -> std::optional<ScanResult> {
            // The fourth security is stopped halfway, as by Ctrl-C during a download.
            if (target.symbol == list[3].symbol) {
                // The flag is set before returning nullopt, so the scan treats the missing result
                // as a stop rather than as a worker failure.
                stop = true;
                return std::nullopt;
            }
            return errorRow(target);
        };
    };
    // One job runs the targets in list order, so only the first three finish before the stop.
    ScanRun run = runScan(list, 1, makeWorker, stop, {});
    EXPECT_TRUE(run.stopped);
    ASSERT_EQ(run.results.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(run.results[i].target.symbol, list[i].symbol);
}

TEST(ScanScheduler, AThrowingWorkerGivesAnErrorRowAndTheScanGoesOn) {
    const auto list = targets(4);
    auto makeWorker = [&]() -> ScanWorker {
        return [&](const ScanTarget& target) -> std::optional<ScanResult> {
            // The thrown message is kept in the row as "internal error: out of memory".
            if (target.symbol == list[1].symbol) throw std::runtime_error("out of memory");
            return errorRow(target);
        };
    };
    ScanRun run = runScan(list, 2, makeWorker, std::atomic<bool>{false}, {});
    ASSERT_EQ(run.results.size(), 4u);
    EXPECT_EQ(run.results[1].error, "internal error: out of memory");
    // The target after the one that threw still runs and gets its own row.
    EXPECT_EQ(run.results[2].error, "failed " + list[2].symbol);
}

TEST(ScanScheduler, NoTargetsStartNoWorker) {
    bool made = false;
    // The factory returns an empty ScanWorker; with no targets it must never be called at all.
    ScanRun run = runScan({}, 4,
                          [&]() -> ScanWorker {
                              made = true;
                              return {};
                          },
                          std::atomic<bool>{false}, {});
    EXPECT_FALSE(made);
    EXPECT_TRUE(run.results.empty());
    EXPECT_FALSE(run.stopped);
}

}  // namespace
}  // namespace zorvik
