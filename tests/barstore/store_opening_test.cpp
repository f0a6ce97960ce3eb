/*
 * Tests what BarStore::open gives for each state of the file at its path: missing or empty
 * (Created), sound (Opened), damaged (moved aside under a time-stamped name and replaced), of a
 * newer schema (refused and left as it is), in a read-only folder, locked by another holder, or of
 * an older schema opened with upgradeLater. Damage can show up only once bars are read, so the
 * caller's order is: open, read, check damaged(), then hand the store and its lastFailure() to
 * replaceDamaged, as openAndReadAll does. makeStore builds the sound file that most cases start
 * from, and expectWorkingStore checks that a replacement both stores and gives back bars.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>

#include "barstore/bar_store.h"
#include "barstore/damaged_file.h"
#include "barstore/store_schema.h"
#include "barstore/store_test_support.h"
#include "barstore/version1_store.h"
#include "storage/atomic_file.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUnprivilegedUid = 65534;  // "nobody"

// A closed store holding a few periods of bars, several pages long.
void makeStore(const fs::path& path) {
    // Returns void so that the ASSERTs below can return from it; a failed assert ends only this
    // helper, and the test then goes on with whatever file exists.
    auto store = openStore(path);
    ASSERT_TRUE(store);
    // 320 bars in each period give a file several pages long, so the damage cases below can hit
    // pages other than the first.
    for (BarPeriod period : kAllBarPeriods) {
        ASSERT_EQ(store->merge("sh600519", period, dayBars(0, 320), refreshTime(0)).outcome,
                  MergeOutcome::Stored);
    }
}

// The new store after a replacement takes and gives back bars.
void expectWorkingStore(BarStore& store, const std::string& label) {
    EXPECT_EQ(store.merge("sz000001", BarPeriod::Day, dayBars(0, 4), refreshTime(1)).outcome,
              MergeOutcome::Stored)
        << label;
    expectSameCells(*store.exportBars("sz000001", BarPeriod::Day), dayBars(0, 4), label);
    // Only one series is listed: the replacement starts empty and holds none of the damaged file's
    // bars.
    EXPECT_EQ(store.summary()->size(), 1u) << label;
}

// Opens the store and reads every series makeStore wrote, as the program
// reads what it shows; a store found damaged on the way is replaced. The
// opening that gives the store in the end.
StoreOpening openAndReadAll(const fs::path& path) {
    StoreOpening opening = BarStore::open(path);
    // With no store there is nothing to read or replace, so outcomes such as NewerSchema or
    // CannotOpen pass straight through.
    if (!opening.store) return opening;
    // The results are thrown away; the reads are made only so that damage in the bar pages is met
    // and recorded on the store.
    for (BarPeriod period : kAllBarPeriods) opening.store->exportBars("sh600519", period);
    if (!opening.store->damaged()) return opening;
    // The failure text is copied first, because the store is moved into replaceDamaged on the next
    // line.
    const std::string damage = opening.store->lastFailure();
    return BarStore::replaceDamaged(std::move(opening.store), damage);
}

TEST(StoreOpening, AMissingStoreIsCreatedAndThenReopenedWithItsBars) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        // The inner scope closes this store before the same path is opened a second time.
        StoreOpening opening = BarStore::open(path);
        EXPECT_EQ(opening.outcome, StoreOpenOutcome::Created) << opening.reason;
        ASSERT_TRUE(opening.store);
        ASSERT_EQ(opening.store->merge("sh600519", BarPeriod::Day, dayBars(0, 5), refreshTime(0)).outcome,
                  MergeOutcome::Stored);
    }
    StoreOpening opening = BarStore::open(path);
    EXPECT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
    ASSERT_TRUE(opening.store);
    expectSameCells(*opening.store->exportBars("sh600519", BarPeriod::Day), dayBars(0, 5), "reopened");
    EXPECT_EQ(opening.store->integrityCheck(), "ok");
}

TEST(StoreOpening, AnEmptyFileIsANewStore) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    // A zero-length file counts as a new store (Created), not as damage, so nothing is moved
    // aside.
    writeBytes(path, "");
    StoreOpening opening = BarStore::open(path);
    EXPECT_EQ(opening.outcome, StoreOpenOutcome::Created) << opening.reason;
    ASSERT_TRUE(opening.store);
    expectWorkingStore(*opening.store, "empty file");
}

TEST(StoreOpening, ADamagedFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& path) {
             // A fixed seed gives the same 16384 bytes on every run, so any failure can be
             // repeated.
             std::mt19937 engine(20261211);
             std::string bytes;
             for (int i = 0; i < 16384; ++i) bytes.push_back(static_cast<char>(engine() & 0xff));
             writeBytes(path, bytes);
         }},
        {"a store cut to half its length",
         [](const fs::path& path) {
             makeStore(path);
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
        {"a store whose pages after the first were overwritten",
         [](const fs::path& path) {
             makeStore(path);
             std::string bytes = bytesOf(path);
             // Keeps the first 4096 bytes, and with them the file header, so the file still opens
             // and the damage is met only when bars are read.
             std::fill(bytes.begin() + 4096, bytes.end(), '\x5a');
             writeBytes(path, bytes);
         }},
        {"a text file",
         [](const fs::path& path) {
             writeBytes(path, "000001,\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD,sh000001|\r\n");
         }},
        {"the store of another program",
         [](const fs::path& path) {
             makeStore(path);
             std::string bytes = bytesOf(path);
             bytes.replace(60, 4, std::string(4, '\0'));  // user_version 0 with tables in it
             writeBytes(path, bytes);
         }},
    };
    // Matches the form damagedName produces: eight date digits, a dash, then six time digits.
    const std::regex movedName(R"(bars\.db\.damaged-\d{8}-\d{6})");
    for (const Case& c : cases) {
        TempFolder folder;
        const fs::path path = folder.path() / "bars.db";
        c.damage(path);
        // The damaged bytes are kept so the test can show that the file was moved aside unchanged,
        // not rewritten.
        const std::string damaged = bytesOf(path);

        StoreOpening opening = openAndReadAll(path);
        EXPECT_EQ(opening.outcome, StoreOpenOutcome::ReplacedDamaged) << c.name << ": " << opening.reason;
        EXPECT_FALSE(opening.reason.empty()) << c.name;
        // The reason must fit on one line, even when the check behind it reports several problems.
        EXPECT_EQ(opening.reason.find('\n'), std::string::npos) << c.name << ": " << opening.reason;
        ASSERT_TRUE(opening.store) << c.name;
        EXPECT_TRUE(std::regex_match(opening.movedAside.filename().string(), movedName))
            << c.name << ": " << opening.movedAside;
        // The damaged copy stays next to the store, in the same folder.
        EXPECT_EQ(opening.movedAside.parent_path(), folder.path()) << c.name;
        EXPECT_EQ(bytesOf(opening.movedAside), damaged) << c.name;
        expectWorkingStore(*opening.store, c.name);
        EXPECT_EQ(opening.store->integrityCheck(), "ok") << c.name;
    }
}

TEST(StoreOpening, OpeningLeavesDamageDeepInTheFileToTheWholeFileCheck) {
    // The last page holds bars, far from the header and schema that opening reads.
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeStore(path);
    std::string bytes = bytesOf(path);
    // Only the last 4096 bytes are overwritten, so the header and schema still read as sound.
    std::fill(bytes.end() - 4096, bytes.end(), '\x5a');
    writeBytes(path, bytes);

    StoreOpening opening = BarStore::open(path);
    EXPECT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
    EXPECT_TRUE(opening.store);
    EXPECT_TRUE(opening.movedAside.empty());
    // Opening must not write to the file, so a later whole-file check still sees the damage.
    EXPECT_EQ(bytesOf(path), bytes);

    const std::optional<std::string> damage = BarStore::findDamage(path);
    ASSERT_TRUE(damage);
    EXPECT_FALSE(damage->empty());
    EXPECT_EQ(damage->find('\n'), std::string::npos) << *damage;

    // A check asked to end (the program closes) finds nothing: it was not made.
    const std::atomic<bool> abort{true};
    EXPECT_FALSE(BarStore::findDamage(path, &abort));
    std::atomic<bool> goOn{false};
    EXPECT_TRUE(BarStore::findDamage(path, &goOn));
}

TEST(StoreOpening, DamagedNamesCarryTheTimeAndNeverOverwriteEachOther) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    const DateTime when{2026, 12, 11, 9, 5, 7};
    // Each field is zero-padded: 9:05:07 becomes 090507, after the date 20261211.
    EXPECT_EQ(damagedName(path, when), folder.path() / "bars.db.damaged-20261211-090507");
    // Each pass takes the next free name: the first pass takes the plain name, the second adds -2
    // and the third adds -3. The -shm file moves along and keeps the same suffix.
    for (const char* expected : {"bars.db.damaged-20261211-090507", "bars.db.damaged-20261211-090507-2",
                                 "bars.db.damaged-20261211-090507-3"}) {
        writeBytes(path, expected);
        writeBytes(path.string() + "-shm", std::string(expected) + " index");
        auto moved = moveDamagedAside(path, when);
        // The result holds the new path on success, or the reason as a string on failure.
        ASSERT_TRUE(std::holds_alternative<fs::path>(moved)) << std::get<std::string>(moved);
        EXPECT_EQ(std::get<fs::path>(moved), folder.path() / expected);
        EXPECT_EQ(bytesOf(folder.path() / expected), expected);
        EXPECT_EQ(bytesOf(folder.path() / (std::string(expected) + "-shm")),
                  std::string(expected) + " index");
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(path.string() + "-shm"));
    }
}

TEST(StoreOpening, AStoreOfANewerSchemaIsLeftUntouched) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeStore(path);
    std::string bytes = bytesOf(path);
    // Only the low byte of the big-endian user_version at offset 60 is changed.
    bytes[63] = static_cast<char>(kStoreSchemaVersion + 1);  // user_version, big-endian at offset 60
    writeBytes(path, bytes);

    // The second attempt shows that a refused open leaves nothing behind that would change the
    // next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        StoreOpening opening = BarStore::open(path);
        EXPECT_EQ(opening.outcome, StoreOpenOutcome::NewerSchema) << opening.reason;
        EXPECT_FALSE(opening.store);
        // The expected text holds only while kStoreSchemaVersion + 1 is 5.
        EXPECT_NE(opening.reason.find("version 5"), std::string::npos) << opening.reason;
        EXPECT_EQ(bytesOf(path), bytes);
    }
    // No damaged copy may appear: a newer schema is not damage.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

// Root may write anywhere, so as root the check runs in a child dropped to
// an unprivileged user. A store from an earlier run is read; none is made.
TEST(StoreOpening, AReadOnlyFolderGivesAStoreToReadOrNone) {
    struct Case {
        const char* name;
        bool storeBefore;
        StoreOpenOutcome outcome;
    };
    const Case cases[] = {{"no store yet", false, StoreOpenOutcome::CannotOpen},
                          {"a store from an earlier run", true, StoreOpenOutcome::ReadOnly}};
    for (const Case& c : cases) {
        TempFolder top;
        const fs::path folder = top.path() / "data";
        fs::create_directory(folder);
        if (c.storeBefore) makeStore(folder / "bars.db");
        const std::string before = bytesOf(folder / "bars.db");
        ::chmod(top.path().c_str(), 0755);
        ::chmod(folder.c_str(), 0555);

        // The lambda runs in a child whose exit code comes back as a wait status; 0 means every
        // check in it passed.
        const int status = waitStatusOfChild([&] {
            // Groups are dropped first, then the gid, then the uid, since once the uid is dropped
            // the other two can no longer be changed.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUid) != 0 ||
                                     ::setuid(kUnprivilegedUid) != 0))
                return kChildCannotDropPrivileges;
            // A folder that is still writable cannot test this case, so the child reports it as a
            // skip rather than a failure.
            if (::access(folder.c_str(), W_OK) == 0) return kChildCannotDropPrivileges;
            StoreOpening opening = BarStore::open(folder / "bars.db");
            if (opening.outcome != c.outcome || opening.reason.empty()) return kChildFailed;
            if (!c.storeBefore) return opening.store ? kChildFailed : 0;
            // Every stored bar is read; nothing is written.
            const auto bars = opening.store->exportBars("sh600519", BarPeriod::Day);
            // The newest of the 320 bars is day 319, with close 10.0 + 0.25 × 319 + 0.75 = 90.5.
            const bool same = bars && bars->rows.size() == 320 && bars->rows[319].date == dayDate(319) &&
                              bars->rows[319].close == 10.0 + 0.25 * 319 + 0.75;
            const bool refused =
                opening.store->merge("sh600519", BarPeriod::Day, dayBars(0, 321), refreshTime(1)).outcome ==
                MergeOutcome::WriteFailed;
            return same && refused ? 0 : kChildFailed;
        });
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        if (WEXITSTATUS(status) == kChildCannotDropPrivileges)
            GTEST_SKIP() << "the folder cannot be made read-only here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        // The file's bytes must be the same as before the child ran.
        EXPECT_EQ(bytesOf(folder / "bars.db"), before) << c.name;
    }
}

// A program stuck while it holds the store's lock (here: the test itself)
// keeps every other copy waiting a bounded time only; then the copy goes on
// without the store and says why. Before, it waited for ever.
TEST(StoreOpening, ALockHeldForeverGivesNoStoreAfterABoundedWait) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeStore(path);
    // An exclusive flock on the store's lock file stands in for the stuck program; O_CLOEXEC keeps
    // it from passing to any child.
    const int holder = ::open((path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // A 20 ms timeout keeps the bounded wait short in the test.
    StoreOpening opening = BarStore::open(path, BarStoreOptions{.busyTimeoutMs = 20});
    EXPECT_EQ(opening.outcome, StoreOpenOutcome::CannotOpen);
    EXPECT_FALSE(opening.store);
    EXPECT_NE(opening.reason.find("locked"), std::string::npos) << opening.reason;
    ::close(holder);

    // Once the lock is released, the store opens as usual and its bars are all still there.
    auto store = openStore(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->exportBars("sh600519", BarPeriod::Day)->rows.size(), 320u);
}

// Opened for a window, a store of an older schema is read as it is and
// upgraded by the first merge, so the first view never waits for the
// upgrade's pass over every bar.
TEST(StoreOpening, AnOlderSchemaOpenedToUpgradeLaterIsReadFirstAndUpgradedByTheFirstMerge) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeVersion1Store(path);
    StoreOpening opening = BarStore::open(path, BarStoreOptions{.upgradeLater = true});
    ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
    // Opening alone leaves the file at schema version 1.
    EXPECT_EQ(storedSchemaVersion(path), 1);
    expectVersion1StoreRead(*opening.store, "before the upgrade");
    EXPECT_EQ(opening.store->merge("sz000002", BarPeriod::Day, dayBars(0, 3), refreshTime(1)).outcome,
              MergeOutcome::Stored);
    EXPECT_EQ(storedSchemaVersion(path), kStoreSchemaVersion);
    const auto listed = opening.store->summary();
    ASSERT_TRUE(listed);
    // Three series: the two that makeVersion1Store wrote, plus the one just merged.
    EXPECT_EQ(listed->size(), 3u);
}

}  // namespace
}  // namespace zorvik
