/*
 * Checks how the bar store keeps the last quote of each symbol. A store of schema version 3 or 1
 * is upgraded to kStoreSchemaVersion without losing its series, bars or recorded start; with
 * upgradeLater the upgrade waits for the first storeQuotes call. Quotes written with storeQuotes
 * are read back with storedQuotes, either all of them or only those of a list of symbols, and a
 * later connection sees what an earlier one wrote. Unsound quotes are dropped when written, and
 * unsound rows put straight into the quotes table are dropped when read.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/store_schema.h"
#include "barstore/store_test_support.h"
#include "barstore/version1_store.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// Only symbol, price and time vary, so a stored quote can be compared whole with the one given.
// The default time lies between the earlier and the later quotes of KeepsTheLastQuoteOfEachSymbol.
Quote sampleQuote(const std::string& symbol, double price, DateTime time = {2026, 12, 11, 15, 0, 3}) {
    return Quote{symbol, "浦发银行", time, price, 10.41, 10.43, 10.58, 10.40, 364231, 38205.17};
}

// A store as the release before the quotes left it: schema 3, one series
// with its start recorded.
void makeVersion3Store(const fs::path& path) {
    // OPEN_CREATE lets the path in the empty temp folder become a new database file.
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode = WAL");
    // Runs the schema steps only as far as version 3, so the file has no quotes table yet.
    upgradeStoreSchema(db, 3);
    // Series 1 holds two day bars, 2024-01-02 and 2024-01-03, written as 14-digit date-times.
    // series_start equals oldest, which is why reachesSeriesStart is expected to answer true after
    // the upgrade.
    db.exec(
        "INSERT INTO series (id, symbol, period, refreshed_at, bar_count, oldest, newest) VALUES "
        " (1, 'sh600519', 'day', 1765432100, 2, 20240102000000, 20240103000000);"
        "INSERT INTO bars VALUES (1, 20240102000000, 10, 11, 9, 10.5, 100),"
        " (1, 20240103000000, 10, 11, 9, 10.75, 200);"
        "INSERT INTO series_start VALUES (1, 20240102000000);");
}

// Schema step 4 adds the quotes table to a store of version 3 and keeps
// everything it held; a store of version 3 opened to be upgraded later is
// read as it is, with no quotes, and the first quotes stored upgrade it.
TEST(QuoteStore, AVersion3StoreIsUpgradedWithAnEmptyQuotesTable) {
    // Each mode starts from a fresh version 3 file in its own temp folder.
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "upgraded by the first write" : "upgraded at opening");
        TempFolder folder;
        const fs::path path = folder.path() / "bars.db";
        makeVersion3Store(path);
        StoreOpening opening = BarStore::open(path, BarStoreOptions{.upgradeLater = later});
        ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
        BarStore& store = *opening.store;
        // Upgraded at opening, the file already reports the current version; with upgradeLater it
        // still reports 3.
        EXPECT_EQ(storedSchemaVersion(path), later ? 3 : kStoreSchemaVersion);
        // With no quotes table yet, reading quotes must still succeed, and it gives an empty list.
        const auto none = store.storedQuotes();
        ASSERT_TRUE(none) << store.lastFailure();
        EXPECT_TRUE(none->empty());
        const std::vector<Quote> quotes{sampleQuote("sh600000", 10.52)};
        EXPECT_TRUE(store.storeQuotes(quotes)) << store.lastFailure();
        // In both modes, the file is at the current version once quotes have been stored.
        EXPECT_EQ(storedSchemaVersion(path), kStoreSchemaVersion);
        EXPECT_EQ(store.storedQuotes(), quotes);
        // The series written before the upgrade still exports its two bars.
        const auto bars = store.exportBars("sh600519", BarPeriod::Day);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars->rows.size(), 2u);
        EXPECT_EQ(store.reachesSeriesStart("sh600519", BarPeriod::Day), true);
    }
}

// Opened without options, a version 1 store goes through every schema step at once.
// expectVersion1StoreRead checks that its old content still reads, and quotes can then be stored
// and read back by symbol.
TEST(QuoteStore, AVersion1StoreGoesThroughEveryStep) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    makeVersion1Store(path);
    StoreOpening opening = BarStore::open(path);
    ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << opening.reason;
    EXPECT_EQ(storedSchemaVersion(path), kStoreSchemaVersion);
    expectVersion1StoreRead(*opening.store, "upgraded");
    const std::vector<Quote> quotes{sampleQuote("sz000001", 9.5)};
    EXPECT_TRUE(opening.store->storeQuotes(quotes));
    EXPECT_EQ(opening.store->storedQuotes(std::vector<std::string>{"sz000001"}), quotes);
}

// One row per symbol, the later time kept; a second connection (the next
// start) reads them back; unsound quotes are not stored.
TEST(QuoteStore, KeepsTheLastQuoteOfEachSymbol) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        // The first connection lives only in this block, so it is closed before the second one
        // opens, as across a restart.
        StoreOpening opening = BarStore::open(path);
        ASSERT_TRUE(opening.store);
        BarStore& store = *opening.store;
        const Quote first = sampleQuote("sh600000", 10.52);
        const Quote later = sampleQuote("sh600000", 10.60, {2026, 12, 14, 9, 35, 0});
        const Quote earlier = sampleQuote("sh600000", 9.99, {2026, 12, 10, 15, 0, 0});
        // A price of 0 marks a suspended symbol. It is stored and reads back with suspended()
        // true.
        Quote suspended = sampleQuote("sh600001", 0);
        // A negative price and a symbol holding a quote mark are not stored, so neither appears
        // among the two rows read back.
        Quote unsound = sampleQuote("sh600002", -1);
        Quote badSymbol = sampleQuote("sh60000'", 1);
        EXPECT_TRUE(store.storeQuotes(std::vector<Quote>{first, suspended, unsound, badSymbol}));
        // The quote of 2026-12-14 replaces the first one. The quote of 2026-12-10 that follows is
        // older than the kept row, so it is ignored, yet storeQuotes still reports success.
        EXPECT_TRUE(store.storeQuotes(std::vector<Quote>{later}));
        EXPECT_TRUE(store.storeQuotes(std::vector<Quote>{earlier}));
    }
    StoreOpening again = BarStore::open(path);
    ASSERT_TRUE(again.store);
    const auto stored = again.store->storedQuotes();
    ASSERT_TRUE(stored);
    // Two rows remain: sh600000 with the later price and time first, then the suspended sh600001.
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].price, 10.60);
    EXPECT_EQ((*stored)[0].time, (DateTime{2026, 12, 14, 9, 35, 0}));
    EXPECT_TRUE((*stored)[1].suspended());
    // The filter repeats sh600001 and names a symbol with no row, yet one row comes back. A
    // repeated symbol is not served twice, and an unknown one gives nothing.
    const auto some = again.store->storedQuotes(std::vector<std::string>{"sh600001", "sz399001", "sh600001"});
    ASSERT_TRUE(some);
    ASSERT_EQ(some->size(), 1u);
    EXPECT_EQ((*some)[0].symbol, "sh600001");
}

// A row that no reply could have given (written by hand here) is not served.
TEST(QuoteStore, UnsoundRowsReadBackAreLeftOut) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        StoreOpening opening = BarStore::open(path);
        ASSERT_TRUE(opening.store);
        EXPECT_TRUE(opening.store->storeQuotes(std::vector<Quote>{sampleQuote("sh600000", 10.52)}));
    }
    {
        // This plain connection writes rows that storeQuotes never checked.
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        // Each row breaks one rule: a time whose month and day are out of range, a negative price,
        // and a symbol that is not a market symbol. Only the row stored through storeQuotes is
        // served.
        db.exec(
            "INSERT INTO quotes VALUES ('sh600003', 'x', 20261399000000, 1, 1, 1, 1, 1, 1, 1),"
            " ('sh600004', 'y', 20261211150000, -5, 1, 1, 1, 1, 1, 1),"
            " ('../etc', 'z', 20261211150000, 5, 1, 1, 1, 1, 1, 1);");
    }
    StoreOpening opening = BarStore::open(path);
    ASSERT_TRUE(opening.store);
    const auto stored = opening.store->storedQuotes();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0].symbol, "sh600000");
}

}  // namespace
}  // namespace zorvik
