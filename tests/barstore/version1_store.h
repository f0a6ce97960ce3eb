#pragma once

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "barstore/bar_store.h"
#include "barstore/store_schema.h"

namespace zorvik {

/// A store as the first release wrote it (schema version 1, made by the
/// schema's own first step: no listing columns, no series start table): sh600519 with three day bars
/// (2024-01-02, -03, -05; the second without a volume) and sz000001 with one
/// week bar (2023-12-29).
inline void makeVersion1Store(const std::filesystem::path& path) {
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode = WAL");
    upgradeStoreSchema(db, 1);
    db.exec(
        "INSERT INTO series VALUES (1, 'sh600519', 'day', 1765432100), (2, 'sz000001', 'week', "
        "1765432200);"
        "INSERT INTO bars VALUES (1, 20240102000000, 10, 11, 9, 10.5, 100),"
        " (1, 20240103000000, 10, 11, 9, 10.5, NULL), (1, 20240105000000, 10, 11, 9, 10.5, 300),"
        " (2, 20231229000000, 5, 6, 4, 5.5, 7);");
}

/// The schema version recorded in the file at `path`.
inline int storedSchemaVersion(const std::filesystem::path& path) {
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA user_version").getInt();
}

/// Expects `store` to give what makeVersion1Store wrote: its bars, its
/// listing and no series start.
inline void expectVersion1StoreRead(BarStore& store, const std::string& label) {
    const auto bars = store.newest("sh600519", BarPeriod::Day, 320);
    ASSERT_TRUE(bars) << label << ": " << store.lastFailure();
    ASSERT_EQ(bars->rows.size(), 3u) << label;
    EXPECT_EQ(bars->rows[0].date, (DateTime{2024, 1, 2})) << label;
    EXPECT_EQ(bars->rows[2].date, (DateTime{2024, 1, 5})) << label;
    EXPECT_FALSE(bars->rows[1].volume) << label;
    EXPECT_EQ(bars->rows[2].volume, 300.0) << label;
    const auto listed = store.summary();
    ASSERT_TRUE(listed) << label << ": " << store.lastFailure();
    ASSERT_EQ(listed->size(), 2u) << label;
    EXPECT_EQ((*listed)[0].symbol, "sh600519") << label;
    EXPECT_EQ((*listed)[0].bars, 3) << label;
    EXPECT_EQ((*listed)[0].oldest, (DateTime{2024, 1, 2})) << label;
    EXPECT_EQ((*listed)[0].newest, (DateTime{2024, 1, 5})) << label;
    EXPECT_EQ((*listed)[1].symbol, "sz000001") << label;
    EXPECT_EQ((*listed)[1].bars, 1) << label;
    EXPECT_EQ((*listed)[1].newest, (DateTime{2023, 12, 29})) << label;
    EXPECT_EQ(store.reachesSeriesStart("sh600519", BarPeriod::Day), false) << label;
}

}  // namespace zorvik
