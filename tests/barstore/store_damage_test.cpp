#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/damaged_pages.h"
#include "barstore/store_test_support.h"
#include "storage/atomic_file.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

const std::string kShown = "sh000001";  // the series a first view reads
const std::string kOther = "sh600519";  // one it does not read

// A closed store of two day series, the other one stored last and long
// enough for several pages of its own.
void makeTwoSeriesStore(const fs::path& path) {
    auto store = openStore(path);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge(kShown, BarPeriod::Day, dayBars(0, 320), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    ASSERT_EQ(store->merge(kOther, BarPeriod::Day, dayBars(0, 320, 30.0), refreshTime(0)).outcome,
              MergeOutcome::Stored);
}

std::vector<fs::path> damagedFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

TEST(StoreDamage, APageTheFirstViewDoesNotReadIsFoundByTheReadThatMeetsIt) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeTwoSeriesStore(path);
    const std::vector<int> leaves = barLeaves(path);
    ASSERT_GE(leaves.size(), 4u);
    ASSERT_TRUE(damagePage(path, leaves.back()));  // the other series' newest bars
    const std::string damaged = bytesOf(path);

    StoreOpening opening = BarStore::open(path);
    ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
    const auto shown = opening.store->newest(kShown, BarPeriod::Day, 320);
    ASSERT_TRUE(shown) << opening.store->lastFailure();
    expectSameCells(*shown, dayBars(0, 320), "the first view's series");
    EXPECT_FALSE(opening.store->damaged());

    EXPECT_FALSE(opening.store->newest(kOther, BarPeriod::Day, 320));
    ASSERT_TRUE(opening.store->damaged());
    const std::string failure = opening.store->lastFailure();
    StoreOpening replaced = BarStore::replaceDamaged(std::move(opening.store), failure);
    EXPECT_EQ(replaced.outcome, StoreOpenOutcome::ReplacedDamaged) << replaced.reason;
    ASSERT_TRUE(replaced.store);
    EXPECT_EQ(bytesOf(replaced.movedAside), damaged);
    EXPECT_TRUE(replaced.store->exportBars(kShown, BarPeriod::Day)->rows.empty());
    EXPECT_EQ(replaced.store->merge(kShown, BarPeriod::Day, dayBars(0, 3), refreshTime(1)).outcome,
              MergeOutcome::Stored);
}

// A copy of the program that stored more bars and was killed leaves them in
// the write-ahead log beside the file; the file is damaged on a page of its
// own. Whichever way the damage is found, the file and its log are moved
// aside exactly as they were: no checkpoint copies the log into the file.
TEST(StoreDamage, TheFileKeptAsideIsTheDamagedFileByteForByteWithItsLog) {
    const struct {
        const char* name;
        bool byWholeFileCheck;
    } cases[] = {{"found by a read", false}, {"found by the whole-file check", true}};
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path path = folder.path() / "bars.db";
        makeTwoSeriesStore(path);
        const std::vector<int> leaves = barLeaves(path);
        ASSERT_GE(leaves.size(), 4u) << c.name;
        const int status = waitStatusOfChild([&] {
            StoreOpening opening = BarStore::open(path);
            if (!opening.store) return kChildFailed;
            const auto stored =
                opening.store->merge("sz000002", BarPeriod::Day, dayBars(0, 320, 50.0), refreshTime(2));
            // Ends without closing the store, as a killed program does.
            ::_exit(stored.outcome == MergeOutcome::Stored ? 0 : kChildFailed);
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
        const fs::path log = path.string() + "-wal";
        ASSERT_TRUE(fs::exists(log) && fs::file_size(log) > 0) << c.name;
        // A leaf far from the last ones, which the killed copy's bars may
        // have rewritten into the log.
        ASSERT_TRUE(damagePage(path, leaves[1]));
        const std::string damaged = bytesOf(path);
        const std::string damagedLog = bytesOf(log);

        StoreOpening opening = BarStore::open(path);
        ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << c.name << ": " << opening.reason;
        std::string damage;
        if (c.byWholeFileCheck) {
            const std::optional<std::string> found = BarStore::findDamage(path);
            ASSERT_TRUE(found) << c.name;
            damage = *found;
        } else {
            EXPECT_FALSE(opening.store->exportBars(kShown, BarPeriod::Day)) << c.name;
            ASSERT_TRUE(opening.store->damaged()) << c.name;
            damage = opening.store->lastFailure();
        }
        StoreOpening replaced = BarStore::replaceDamaged(std::move(opening.store), damage);
        ASSERT_EQ(replaced.outcome, StoreOpenOutcome::ReplacedDamaged) << c.name << ": " << replaced.reason;
        EXPECT_EQ(replaced.reason.find('\n'), std::string::npos) << c.name << ": " << replaced.reason;
        EXPECT_TRUE(bytesOf(replaced.movedAside) == damaged) << c.name << ": the file kept aside was changed";
        EXPECT_TRUE(bytesOf(replaced.movedAside.string() + "-wal") == damagedLog)
            << c.name << ": the log kept aside was changed";
        EXPECT_EQ(damagedFiles(folder.path()).size(), 1u) << c.name;
    }
}

// Two copies of the program start at once on a damaged store: one moves it
// aside and makes a new store, the other waits and uses that new store, and
// neither loses what it stores.
TEST(StoreDamage, TwoCopiesStartingOnADamagedStoreLoseNoDownload) {
    constexpr int kRounds = 20;
    constexpr int kCopies = 2;
    for (int round = 0; round < kRounds; ++round) {
        TempFolder folder;
        const fs::path path = folder.path() / "bars.db";
        std::mt19937 engine(20261213 + round);
        std::string garbage;
        for (int i = 0; i < 4 * kStorePageSize; ++i) garbage.push_back(static_cast<char>(engine() & 0xff));
        writeBytes(path, garbage);

        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < kCopies; ++copy) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                char byte;
                // Both start when the parent closes the pipe: read() sees its end.
                if (::read(go[0], &byte, 1) != 0) ::_exit(kChildFailed);
                StoreOpening opening = BarStore::open(path);
                if (!opening.store) ::_exit(kChildFailed);
                for (BarPeriod period : {BarPeriod::Day, BarPeriod::Week, BarPeriod::Month}) {
                    if (opening.store
                            ->merge("sh60000" + std::to_string(copy), period, dayBars(0, 40),
                                    refreshTime(copy))
                            .outcome != MergeOutcome::Stored)
                        ::_exit(kChildFailed);
                }
                opening.store.reset();
                ::_exit(0);
            }
            copies.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : copies) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }

        auto store = openStore(path);
        ASSERT_TRUE(store) << "round " << round;
        for (int copy = 0; copy < kCopies; ++copy) {
            for (BarPeriod period : {BarPeriod::Day, BarPeriod::Week, BarPeriod::Month}) {
                const auto bars = store->exportBars("sh60000" + std::to_string(copy), period);
                ASSERT_TRUE(bars) << "round " << round;
                EXPECT_EQ(bars->rows.size(), 40u) << "round " << round << ", copy " << copy;
            }
        }
        const auto moved = damagedFiles(folder.path());
        ASSERT_EQ(moved.size(), 1u) << "round " << round;
        EXPECT_EQ(bytesOf(moved[0]), garbage) << "round " << round;
    }
}

// Four connections already open (the workers of a scan, or another copy of
// the program) when a fifth finds the file damaged and moves it aside: every
// merge they make afterwards lands in the new store at the path, none in
// the file moved aside.
TEST(StoreDamage, ConnectionsOpenWhenTheFileIsMovedAsideMergeIntoTheNewStore) {
    constexpr int kWorkers = 4;
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeTwoSeriesStore(path);
    ASSERT_TRUE(damagePage(path, barLeaves(path).back()));  // the other series' newest bars

    std::vector<std::unique_ptr<BarStore>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.push_back(openStore(path));
        ASSERT_TRUE(workers.back());
    }
    auto finder = openStore(path);
    ASSERT_TRUE(finder);
    ASSERT_FALSE(finder->newest(kOther, BarPeriod::Day, 320));
    ASSERT_TRUE(finder->damaged());
    const std::string failure = finder->lastFailure();
    StoreOpening replaced = BarStore::replaceDamaged(std::move(finder), failure);
    ASSERT_EQ(replaced.outcome, StoreOpenOutcome::ReplacedDamaged) << replaced.reason;

    std::latch start(kWorkers);
    std::vector<MergeOutcome> outcomes(kWorkers * 3, MergeOutcome::Unsound);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkers; ++w) {
        threads.emplace_back([&, w] {
            start.arrive_and_wait();
            int i = 0;
            for (BarPeriod period : {BarPeriod::Day, BarPeriod::Week, BarPeriod::Month})
                outcomes[w * 3 + i++] =
                    workers[w]
                        ->merge("sz00000" + std::to_string(w), period, dayBars(0, 40), refreshTime(w))
                        .outcome;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (MergeOutcome outcome : outcomes) EXPECT_EQ(outcome, MergeOutcome::Stored);
    workers.clear();
    replaced.store.reset();

    auto store = openStore(path);
    ASSERT_TRUE(store);
    for (int w = 0; w < kWorkers; ++w) {
        for (BarPeriod period : {BarPeriod::Day, BarPeriod::Week, BarPeriod::Month})
            expectSameCells(*store->exportBars("sz00000" + std::to_string(w), period), dayBars(0, 40),
                            "worker " + std::to_string(w) + " " + std::string(periodKey(period)));
    }
    EXPECT_EQ(store->summary()->size(), static_cast<std::size_t>(kWorkers * 3));
    EXPECT_EQ(damagedFiles(folder.path()).size(), 1u);
}

// A merge whose transaction meets the damaged page: the file is moved aside
// as found, a new store made, and the reply merged there; the replacement
// is reported once, for the status line.
TEST(StoreDamage, AMergeThatMeetsDamageIsDoneInTheNewStore) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeTwoSeriesStore(path);
    ASSERT_TRUE(damagePage(path, barLeaves(path).back()));
    const std::string damaged = bytesOf(path);

    auto store = openStore(path);
    ASSERT_TRUE(store);
    const BarTable reply = dayBars(300, 40, 30.0);  // covers the damaged newest bars
    const MergeResult merged = store->merge(kOther, BarPeriod::Day, reply, refreshTime(7));
    EXPECT_EQ(merged.outcome, MergeOutcome::Stored) << merged.reason;
    EXPECT_FALSE(store->damaged());
    const std::optional<StoreOpening> replacement = store->takeReplacement();
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->outcome, StoreOpenOutcome::ReplacedDamaged);
    EXPECT_FALSE(replacement->reason.empty());
    EXPECT_EQ(bytesOf(replacement->movedAside), damaged);
    EXPECT_FALSE(store->takeReplacement());
    expectSameCells(*store->exportBars(kOther, BarPeriod::Day), reply, "on the same connection");
    store.reset();

    auto reopened = openStore(path);
    ASSERT_TRUE(reopened);
    expectSameCells(*reopened->exportBars(kOther, BarPeriod::Day), reply, "in the new store");
    EXPECT_EQ(reopened->lastRefreshed(kOther, BarPeriod::Day), refreshTime(7));
    EXPECT_EQ(damagedFiles(folder.path()).size(), 1u);
}

}  // namespace
}  // namespace zorvik
