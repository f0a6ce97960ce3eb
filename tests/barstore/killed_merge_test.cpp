#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// A merge cut off by SIGKILL leaves the store sound, holding the bars from
// before that merge or after it, never a mixture.
TEST(KilledMerge, TheStoreHoldsTheOldOrTheNewBars) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    // Every merge re-bases the whole period: 320 bars deleted and written.
    const BarTable replies[] = {dayBars(0, 320, 10.0), dayBars(0, 320, 20.0)};
    {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, replies[0], refreshTime(0)).outcome,
                  MergeOutcome::Stored);
    }
    constexpr int kKills = 24;
    int found[2] = {0, 0};
    for (int kill = 0; kill < kKills; ++kill) {
        int merged[2];
        ASSERT_EQ(::pipe(merged), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(merged[0]);
            StoreOpening opening = BarStore::open(path);
            if (!opening.store) ::_exit(kChildFailed);
            for (int i = 0;; ++i) {
                if (opening.store->merge("sh600519", BarPeriod::Day, replies[i % 2], refreshTime(i))
                        .outcome != MergeOutcome::Stored)
                    ::_exit(kChildFailed);
                const char byte = 1;
                if (::write(merged[1], &byte, 1) != 1) ::_exit(kChildFailed);
            }
        }
        ::close(merged[1]);
        // Let it finish a few merges (a different number each round), then
        // kill it: it is then most likely inside the next one.
        char byte;
        for (int done = 0; done < 1 + kill % 4; ++done) ASSERT_EQ(::read(merged[0], &byte, 1), 1) << kill;
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(merged[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the merging child ended by itself in round " << kill;

        StoreOpening opening = BarStore::open(path);
        ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << kill << ": " << opening.reason;
        EXPECT_EQ(opening.store->integrityCheck(), "ok") << kill;
        const auto stored = opening.store->exportBars("sh600519", BarPeriod::Day);
        ASSERT_TRUE(stored && stored->rows.size() == 320) << kill;
        const int which = stored->rows[0].open == replies[0].rows[0].open ? 0 : 1;
        ++found[which];
        expectSameCells(*stored, replies[which], "round " + std::to_string(kill));
    }
    std::printf("after %d kills: the first reply %d times, the second %d times\n", kKills, found[0],
                found[1]);
}

}  // namespace
}  // namespace zorvik
