#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// Merge number i stores the 320 day bars from day i on, at a price basis of
// its own: each one re-bases the series, deleting every stored bar (the one
// day before its first bar included) and writing its own.
BarTable rebasingReply(int i) {
    return dayBars(i, 320, 10.0 + i);
}

// A merge cut off by SIGKILL leaves the store sound, holding the bars of the
// last merge that finished, never a mixture: a re-basing merge deletes and
// writes all 320 bars in one transaction. The child says 'b' before each
// merge and 'e' after it; a kill whose last byte was 'b' and that left the
// bars of the merge before landed inside a merge before it committed.
TEST(KilledMerge, TheStoreHoldsTheBarsOfTheLastMergeThatFinished) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    constexpr int kKills = 24;
    int cutOff = 0;  // kills that landed inside a merge before it committed
    for (int kill = 0; kill < kKills; ++kill) {
        {
            auto store = openStore(path);
            ASSERT_TRUE(store);
            ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, rebasingReply(0), refreshTime(0)).outcome,
                      MergeOutcome::Stored);
        }
        // Let it finish a few merges (a different number each round), then
        // kill it: it is then most likely inside the next one.
        const auto said = saidBeforeKill(
            [&](const auto& say) {
                StoreOpening opening = BarStore::open(path);
                if (!opening.store) return;
                for (int i = 1;; ++i) {
                    if (!say('b')) return;
                    if (opening.store->merge("sh600519", BarPeriod::Day, rebasingReply(i), refreshTime(i))
                            .outcome != MergeOutcome::Stored)
                        return;
                    if (!say('e')) return;
                }
            },
            'e', 1 + kill % 4);
        ASSERT_TRUE(said && !said->empty()) << "round " << kill;
        const int finished = static_cast<int>(std::count(said->begin(), said->end(), 'e'));
        const char byte = said->back();

        StoreOpening opening = BarStore::open(path);
        ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << kill << ": " << opening.reason;
        EXPECT_EQ(opening.store->integrityCheck(), "ok") << kill;
        const auto stored = opening.store->exportBars("sh600519", BarPeriod::Day);
        ASSERT_TRUE(stored && !stored->rows.empty()) << kill;
        // Killed after a merge said 'b', that merge may have committed before
        // the kill; otherwise the store holds the last merge that said 'e'.
        const bool afterBegin = byte == 'b';
        const int holds = stored->rows[0].date == dayDate(finished + 1) ? finished + 1 : finished;
        EXPECT_TRUE(holds == finished || afterBegin) << kill;
        if (afterBegin && holds == finished) ++cutOff;
        expectSameCells(*stored, rebasingReply(holds), "round " + std::to_string(kill));
        opening.store.reset();
        fs::remove(path);
        fs::remove(fs::path(path).concat("-wal"));
        fs::remove(fs::path(path).concat("-shm"));
    }
    std::printf("%d kills, %d of them inside a re-basing merge before it committed\n", kKills, cutOff);
}

}  // namespace
}  // namespace zorvik
