#include <gtest/gtest.h>

#include <string>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// A full disk, reproduced by a limit on the file's pages: the merge that
// does not fit fails as a whole and says so; what was stored stays.
TEST(DiskFull, AMergeThatDoesNotFitStoresNothingAndSaysSo) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    auto store = openStore(path, BarStoreOptions{.maxPages = 15});
    ASSERT_TRUE(store);
    int stored = 0;
    MergeResult failed;
    for (; stored < 40; ++stored) {
        const MergeResult result = store->merge("sh60" + std::to_string(1000 + stored), BarPeriod::Day,
                                                dayBars(0, 320), refreshTime(0));
        if (result.outcome != MergeOutcome::Stored) {
            failed = result;
            break;
        }
    }
    ASSERT_GT(stored, 0) << "not even one period fits in the limit";
    ASSERT_EQ(failed.outcome, MergeOutcome::WriteFailed) << "every merge fitted";
    EXPECT_FALSE(failed.changed);
    EXPECT_NE(failed.reason.find("full"), std::string::npos) << failed.reason;

    const std::string refused = "sh60" + std::to_string(1000 + stored);
    EXPECT_TRUE(store->exportBars(refused, BarPeriod::Day)->rows.empty());
    EXPECT_FALSE(store->lastRefreshed(refused, BarPeriod::Day));
    EXPECT_EQ(store->summary()->size(), static_cast<std::size_t>(stored));
    expectSameCells(*store->newest("sh601000", BarPeriod::Day), dayBars(0, 320),
                    "stored before the disk was full");
    // A reply that changes nothing still records its refresh.
    EXPECT_EQ(store->merge("sh601000", BarPeriod::Day, dayBars(0, 320), refreshTime(9)).outcome,
              MergeOutcome::Stored);
    EXPECT_EQ(store->integrityCheck(), "ok");
    store.reset();

    auto roomier = openStore(path);
    ASSERT_TRUE(roomier);
    EXPECT_EQ(roomier->merge(refused, BarPeriod::Day, dayBars(0, 320), refreshTime(10)).outcome,
              MergeOutcome::Stored);
    EXPECT_EQ(roomier->lastRefreshed("sh601000", BarPeriod::Day), refreshTime(9));
}

}  // namespace
}  // namespace zorvik
