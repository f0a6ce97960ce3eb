#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/damaged_pages.h"
#include "barstore/store_test_support.h"
#include "barstore/version1_store.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// In a forked child: a mount namespace of its own (as another user, a user
// namespace too) with a 512 KiB file system at `mountPoint`; false when the
// system allows neither.
bool mountSmallFileSystem(const fs::path& mountPoint) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") == 0;
}

// Writes a file in `folder` until its file system has no room left.
void fillDisk(const fs::path& folder) {
    std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
    if (!filler) return;
    const std::vector<char> block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

// Stored bars stay readable where nothing can be written (each a small file
// system of the child's own): on a full disk and on a read-only mount, from
// a store of this schema and from one the first release wrote, which cannot
// be upgraded there.
TEST(StoreReading, AFullDiskAndAReadOnlyMountStillGiveTheStoredBars) {
    const struct {
        const char* name;
        bool full;
        bool version1;
        const char* reason;  ///< expected in the opening's reason; empty: any
    } cases[] = {{"a full disk", true, false, "disk full"},
                 {"a read-only mount", false, false, ""},
                 {"a full disk, a store of schema 1", true, true, "disk full"},
                 {"a read-only mount, a store of schema 1", false, true, ""}};
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path mountPoint = folder.path() / "data";
        fs::create_directory(mountPoint);
        const fs::path path = mountPoint / "bars.db";
        const int status = waitStatusOfChild([&] {
            if (!mountSmallFileSystem(mountPoint)) return kChildCannotDropPrivileges;
            if (c.version1) {
                makeVersion1Store(path);
            } else {
                StoreOpening opening = BarStore::open(path);
                if (!opening.store) return kChildFailed;
                for (BarPeriod period : {BarPeriod::Day, BarPeriod::Week})
                    if (opening.store->merge("sh600519", period, dayBars(0, 320), refreshTime(0)).outcome !=
                        MergeOutcome::Stored)
                        return kChildFailed;
            }
            if (c.full) {
                fillDisk(mountPoint);
            } else if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                return kChildCannotDropPrivileges;
            }

            StoreOpening opening = BarStore::open(path);
            if (opening.outcome != StoreOpenOutcome::ReadOnly || !opening.store) {
                std::fprintf(stderr, "%s: outcome %d, %s\n", c.name, int(opening.outcome),
                             opening.reason.c_str());
                return 10;
            }
            if (*c.reason && opening.reason != c.reason) return 11;
            // What each kind of store holds: makeVersion1Store's three day
            // bars, or 320 day and week bars.
            const BarPeriod read = c.version1 ? BarPeriod::Day : BarPeriod::Week;
            const std::size_t count = c.version1 ? 3 : 320;
            const DateTime newest = c.version1 ? DateTime{2024, 1, 5} : dayDate(319);
            const double close = c.version1 ? 10.5 : 10.0 + 0.25 * 319 + 0.75;
            const auto bars = opening.store->newest("sh600519", read, 320);
            if (!bars || bars->rows.size() != count || bars->rows.back().date != newest ||
                bars->rows.back().close != close) {
                std::fprintf(stderr, "%s: %s\n", c.name, opening.store->lastFailure().c_str());
                return 12;
            }
            const auto listed = opening.store->summary();
            if (!listed || listed->size() != 2) return 13;
            if (opening.store->merge("sh600519", BarPeriod::Day, dayBars(0, 321), refreshTime(1)).outcome !=
                MergeOutcome::WriteFailed)
                return 14;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        if (WEXITSTATUS(status) == kChildCannotDropPrivileges)
            GTEST_SKIP() << "no file system can be mounted here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    }
}

// A store opened only to be read (here: on a read-only mount) that meets a
// damaged page reports a failed read, never damage: the caller would move
// aside a file this connection cannot vouch for (on a full disk it can move
// it, and then make no new one).
TEST(StoreReading, DamageMetByAStoreOnlyReadMovesNothing) {
    TempFolder folder;
    const fs::path mountPoint = folder.path() / "data";
    fs::create_directory(mountPoint);
    const fs::path path = mountPoint / "bars.db";
    const int status = waitStatusOfChild([&] {
        if (!mountSmallFileSystem(mountPoint)) return kChildCannotDropPrivileges;
        {
            StoreOpening opening = BarStore::open(path);
            if (!opening.store) return kChildFailed;
            for (const char* symbol : {"sh000001", "sh600519"})
                if (opening.store->merge(symbol, BarPeriod::Day, dayBars(0, 320), refreshTime(0)).outcome !=
                    MergeOutcome::Stored)
                    return kChildFailed;
        }
        if (!damagePage(path, barLeaves(path).back())) return kChildFailed;  // sh600519's newest bars
        if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return kChildCannotDropPrivileges;

        StoreOpening opening = BarStore::open(path);
        if (opening.outcome != StoreOpenOutcome::ReadOnly || !opening.store) {
            std::fprintf(stderr, "outcome %d, %s\n", int(opening.outcome), opening.reason.c_str());
            return 10;
        }
        if (!opening.store->newest("sh000001", BarPeriod::Day, 320)) return 11;
        if (opening.store->newest("sh600519", BarPeriod::Day, 320)) return 12;
        if (opening.store->damaged()) return 13;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kChildCannotDropPrivileges)
        GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A row that SQLite reads without complaint but that no reply could have
// stored: the series is dropped, said, and stored again by the next merge;
// the other series stay.
TEST(StoreReading, ARowThatIsNotSoundDropsItsSeries) {
    const struct {
        const char* name;
        const char* change;  // of the bar of 2024-01-10 in the closed store
        bool upToADate;      // read with ending up to 2024-01-13 instead of newest
    } cases[] = {
        {"an open far below zero", "open = -7.9e306", false},
        {"a date that is no date", "at = 20449229921916", false},
        {"a date that has not come yet", "at = 29991231000000", false},
        {"a volume below zero", "volume = -1", false},
        {"a close that is no number", "close = 'x'", false},
        {"an open far below zero, read up to a date", "open = -7.9e306", true},
        {"a volume below zero, read up to a date", "volume = -1", true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path path = folder.path() / "bars.db";
        {
            auto store = openStore(path);
            ASSERT_TRUE(store);
            ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 20), refreshTime(0)).outcome,
                      MergeOutcome::Stored);
            ASSERT_EQ(store->merge("sz000001", BarPeriod::Day, dayBars(20, 20), refreshTime(0)).outcome,
                      MergeOutcome::Stored);
        }
        {
            SQLite::Database db(path, SQLite::OPEN_READWRITE);
            // Only the first series has a bar on 2024-01-10 (day 9).
            db.exec(std::string("UPDATE bars SET ") + c.change +
                    " WHERE at = 20240110000000 AND series_id = (SELECT id FROM series WHERE symbol = "
                    "'sh600519')");
        }

        auto store = openStore(path);
        ASSERT_TRUE(store) << c.name;
        const auto read = c.upToADate ? store->ending("sh600519", BarPeriod::Day, dayDate(12), 320)
                                      : store->newest("sh600519", BarPeriod::Day, 320);
        ASSERT_TRUE(read) << c.name << ": " << store->lastFailure();
        EXPECT_TRUE(read->rows.empty()) << c.name;
        const std::vector<DroppedSeries> dropped = store->takeDropped();
        ASSERT_EQ(dropped.size(), 1u) << c.name;
        EXPECT_EQ(dropped[0].symbol, "sh600519") << c.name;
        EXPECT_EQ(dropped[0].period, BarPeriod::Day) << c.name;
        EXPECT_TRUE(store->takeDropped().empty()) << c.name;
        EXPECT_FALSE(store->lastRefreshed("sh600519", BarPeriod::Day)) << c.name;
        EXPECT_FALSE(store->damaged()) << c.name;

        expectSameCells(*store->newest("sz000001", BarPeriod::Day, 320), dayBars(20, 20), c.name);
        ASSERT_EQ(store->summary()->size(), 1u) << c.name;
        EXPECT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 20), refreshTime(1)).outcome,
                  MergeOutcome::Stored);
        expectSameCells(*store->exportBars("sh600519", BarPeriod::Day), dayBars(0, 20), c.name);
    }
}

}  // namespace
}  // namespace zorvik

namespace zorvik {
namespace {

// The stored quotes and alerts are read on a read-only mount too: from a
// store of this schema, and none (without a failure) from one of schema 3,
// which has neither table and cannot be upgraded there.
TEST(StoreReading, AReadOnlyMountStillGivesTheStoredQuotesAndAlerts) {
    for (bool version3 : {false, true}) {
        SCOPED_TRACE(version3 ? "schema 3" : "this schema");
        TempFolder folder;
        const fs::path mountPoint = folder.path() / "data";
        fs::create_directory(mountPoint);
        const fs::path path = mountPoint / "bars.db";
        const Quote quote{"sh600000", "浦发银行", {2026, 12, 11, 15, 0, 3}, 10.52, 10.41, 10.43, 10.58, 10.40,
                          364231,     38205.17};
        const int status = waitStatusOfChild([&] {
            if (!mountSmallFileSystem(mountPoint)) return kChildCannotDropPrivileges;
            {
                SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                db.exec("PRAGMA journal_mode = WAL");
                upgradeStoreSchema(db, version3 ? 3 : kStoreSchemaVersion);
            }
            AlertChange alerts;
            alerts.added.push_back(Alert{.symbol = "sh600000", .level = 10.5});
            if (!version3) {
                StoreOpening opening = BarStore::open(path);
                if (!opening.store || !opening.store->storeQuotes(std::vector<Quote>{quote}) ||
                    !opening.store->applyAlertChange(alerts))
                    return kChildFailed;
            }
            if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return kChildCannotDropPrivileges;
            StoreOpening opening = BarStore::open(path);
            if (opening.outcome != StoreOpenOutcome::ReadOnly || !opening.store) return 10;
            const auto stored = opening.store->storedQuotes();
            if (!stored) {
                std::fprintf(stderr, "%s\n", opening.store->lastFailure().c_str());
                return 11;
            }
            if (version3 ? !stored->empty() : *stored != std::vector<Quote>{quote}) return 12;
            if (opening.store->storeQuotes(std::vector<Quote>{quote})) return 13;  // cannot be written
            if (opening.store->alerts() != (version3 ? std::vector<Alert>{} : alerts.added)) return 14;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kChildCannotDropPrivileges)
            GTEST_SKIP() << "no file system can be mounted here";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace zorvik
