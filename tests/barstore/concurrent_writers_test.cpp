#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr int kWriters = 2;
constexpr int kMerges = 60;

// One copy of the program: its own connection, merging a series of its own
// one bar longer each time, re-basing another series back and forth, and
// merging a series both copies share. Reads back after every merge. Returns
// the number of merges or reads that failed.
int runWriter(const fs::path& path, int writer) {
    StoreOpening opening = BarStore::open(path);
    if (!opening.store) return kMerges * 4;
    BarStore& store = *opening.store;
    const std::string own = "sh60000" + std::to_string(writer);
    int failures = 0;
    for (int i = 0; i < kMerges; ++i) {
        const BarTable rebased = dayBars(0, 320, 10.0 + (i % 2) * 5.0 + writer);
        const MergeResult results[] = {
            store.merge(own, BarPeriod::Day, dayBars(0, i + 1), refreshTime(i)),
            store.merge(own, BarPeriod::Week, rebased, refreshTime(i)),
        };
        for (const MergeResult& result : results) failures += result.outcome != MergeOutcome::Stored;
        // The copy that is behind merges replies older than what the other
        // stored: those store nothing, and that is no failure.
        const MergeOutcome shared =
            store.merge("sh000001", BarPeriod::Minutes5, dayBars(0, i + 1), refreshTime(i)).outcome;
        failures += shared != MergeOutcome::Stored && shared != MergeOutcome::OlderThanStored;
        const auto read = store.newest(own, BarPeriod::Week);
        failures += !read || read->rows.size() != 320;
    }
    return failures;
}

void expectEveryBar(const fs::path& path, const std::string& label) {
    auto store = openStore(path);
    ASSERT_TRUE(store) << label;
    for (int writer = 0; writer < kWriters; ++writer) {
        const std::string own = "sh60000" + std::to_string(writer);
        expectSameCells(*store->exportBars(own, BarPeriod::Day), dayBars(0, kMerges), label + " " + own);
        expectSameCells(*store->exportBars(own, BarPeriod::Week), dayBars(0, 320, 10.0 + 5.0 + writer),
                        label + " " + own + " week");
    }
    // Both copies merge the shared series last with all its bars.
    expectSameCells(*store->exportBars("sh000001", BarPeriod::Minutes5), dayBars(0, kMerges),
                    label + " shared");
    EXPECT_EQ(store->integrityCheck(), "ok") << label;
}

TEST(ConcurrentWriters, TwoConnectionsInThreadsLoseNoBarAndNeverFail) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    std::latch start(kWriters);
    std::atomic<int> failures = 0;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            start.arrive_and_wait();  // both open the new file at once
            failures += runWriter(path, writer);
        });
    }
    for (std::thread& thread : writers) thread.join();
    EXPECT_EQ(failures, 0);
    expectEveryBar(path, "threads");
}

// Two processes, as two copies of the program: SQLite's locks between
// processes are file locks, not the in-process ones the threads share.
TEST(ConcurrentWriters, TwoProcessesLoseNoBarAndNeverFail) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char byte;
            // Both start when the parent closes the pipe: read() sees its end.
            while (::read(go[0], &byte, 1) > 0) {
            }
            ::_exit(std::min(runWriter(path, writer), 100));
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed merges or reads in one copy";
    }
    expectEveryBar(path, "processes");
}

}  // namespace
}  // namespace zorvik
