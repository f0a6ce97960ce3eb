#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/damage_note.h"
#include "barstore/store_queries.h"
#include "barstore/store_schema.h"
#include "barstore/store_test_support.h"
#include "barstore/version1_store.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// The listing follows every kind of merge: a first reply, one that adds
// newer bars, one that changes nothing, a re-based one up to the newest
// stored bar (a reply ending before it would store nothing).
TEST(StoreListing, CountOldestAndNewestFollowEveryMerge) {
    const struct {
        const char* name;
        BarTable reply;
        int bars;
        int oldestDay;
        int newestDay;
    } steps[] = {
        {"first reply", dayBars(0, 10), 10, 0, 9},
        {"newer bars", dayBars(5, 10), 15, 0, 14},
        {"nothing new", dayBars(5, 10), 15, 0, 14},
        {"re-based", dayBars(3, 12, 20.0), 12, 3, 14},
    };
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    int n = 0;
    for (const auto& step : steps) {
        ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, step.reply, refreshTime(++n)).outcome,
                  MergeOutcome::Stored)
            << step.name;
        const auto listed = store->summary();
        ASSERT_TRUE(listed && listed->size() == 1u) << step.name;
        EXPECT_EQ((*listed)[0].bars, step.bars) << step.name;
        EXPECT_EQ((*listed)[0].oldest, dayDate(step.oldestDay)) << step.name;
        EXPECT_EQ((*listed)[0].newest, dayDate(step.newestDay)) << step.name;
        EXPECT_EQ((*listed)[0].refreshedAt, refreshTime(n)) << step.name;
    }
}

// A store written before the listing existed (schema version 1) gets it,
// computed from its bars, when it is opened.
TEST(StoreListing, AVersion1StoreIsUpgradedWithItsListing) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeVersion1Store(path);
    StoreOpening opening = BarStore::open(path);
    ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
    EXPECT_EQ(storedSchemaVersion(path), kStoreSchemaVersion);
    expectVersion1StoreRead(*opening.store, "upgraded");
}

// The reads that grow with the store: the newest bars and an export walk
// one series' range of the primary key, and the listing reads the series
// table alone. A full scan of the bars would take seconds on a whole market.
TEST(StoreListing, ReadsUseKeysAndNeverScanTheBars) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        for (const char* symbol : {"sh600519", "sz000001", "sh000001"})
            ASSERT_EQ(store->merge(symbol, BarPeriod::Day, dayBars(0, 320), refreshTime(0)).outcome,
                      MergeOutcome::Stored);
    }
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    auto plan = [&db](const std::string& query, bool bind) {
        SQLite::Statement explain(db, "EXPLAIN QUERY PLAN " + query);
        if (bind) {
            explain.bind(1, "sz000001");
            explain.bind(2, "day");
            explain.bind(3, 320);
            if (explain.getBindParameterCount() >= 4)
                explain.bind(4, static_cast<std::int64_t>(20240110000000));
        }
        std::vector<std::string> details;
        while (explain.executeStep()) details.push_back(explain.getColumn(3).getString());
        return details;
    };
    const std::vector<std::string> newest = plan(kNewestBarsQuery, true);
    ASSERT_FALSE(newest.empty());
    for (const std::string& step : newest) {
        EXPECT_EQ(step.rfind("SCAN", 0), std::string::npos) << step;
        if (step.find("bars") != std::string::npos) {
            EXPECT_NE(step.find("PRIMARY KEY (series_id=?)"), std::string::npos) << step;
        }
    }
    // Bars up to a date: the same key range, cut off at the date.
    const std::vector<std::string> ending = plan(kBarsEndingQuery, true);
    ASSERT_FALSE(ending.empty());
    for (const std::string& step : ending) {
        EXPECT_EQ(step.rfind("SCAN", 0), std::string::npos) << step;
        if (step.find("bars") != std::string::npos) {
            EXPECT_NE(step.find("PRIMARY KEY (series_id=? AND at<?)"), std::string::npos) << step;
        }
    }
    for (const std::string& step : plan(kSeriesListQuery, false))
        EXPECT_EQ(step.find("bars"), std::string::npos) << step;
}

TEST(DamageNote, AReportBecomesOneLineWithTheFirstProblemAndACount) {
    const struct {
        const char* report;
        const char* note;
    } cases[] = {
        {"ok", "ok"},
        {"database disk image is malformed", "database disk image is malformed"},
        {"*** in database main ***\nPage 7: btree", "*** in database main *** (and 1 more problem)"},
        {"first\nsecond\nthird\n", "first (and 2 more problems)"},
        {"only\n", "only"},
    };
    for (const auto& c : cases) EXPECT_EQ(damageNote(c.report), c.note) << c.report;
}

}  // namespace
}  // namespace zorvik
