/*
 * Tests the alert side of BarStore against a real SQLite file in a temporary folder. Alerts and
 * their fire events are written through applyAlertChange, whose AlertChange carries added, edited,
 * removed and observed alerts plus events. They are read back through alerts() and alertEvents().
 * AlertBook sits on top: it is built from the stored alerts and a Writer that passes each change
 * to the store, so a firing's event and the alert's new state land together. Further cases cover
 * two stores open on one file, an older schema upgraded by its first alert write, a child killed
 * mid-write, and alerts read from a file moved aside as damaged.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "alerts/alert_book.h"
#include "barstore/bar_store.h"
#include "barstore/damaged_pages.h"
#include "barstore/moved_aside_alerts.h"
#include "barstore/store_schema.h"
#include "barstore/store_test_support.h"
#include "barstore/version1_store.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// This is the fixed firing and creation time; the first sample alert was created 600 seconds
// before it.
constexpr UnixSeconds kSetAt = 1'797'215'465;

// One alert of each kind, with every piece of state filled in.
std::vector<Alert> sampleAlerts() {
    Alert above;
    above.symbol = "sh600000";
    above.name = "浦发银行";
    above.kind = AlertKind::Above;
    above.level = 10.5;
    above.armed = false;
    above.lastPrice = PriceSight{10.53, DateTime{2026, 12, 14, 10, 31, 5}};
    // The third member of the firing is empty for this price alert and is a bar time for the trend
    // alert below, so both forms must round-trip.
    above.lastFired = AlertFiring{kSetAt, 10.52, std::nullopt};
    above.createdAt = kSetAt - 600;
    Alert below;
    below.symbol = "sz000001";
    below.kind = AlertKind::Below;
    below.level = 9.8;
    below.enabled = false;
    below.createdAt = kSetAt;
    Alert trend;
    trend.symbol = "sz300750";
    trend.name = "宁德时代";
    trend.kind = AlertKind::Trend;
    // One period and one subject are switched off, so the stored flags are a mix of set and
    // cleared rather than all on.
    trend.periods.set(AlertPeriod::Minutes60, false);
    trend.subjects.set(TrendSubject::Votes, false);
    // The two trend readings differ in subject, period, value and time, so their order and every
    // field must survive the round trip.
    trend.lastTrend = {{TrendSubject::Main, AlertPeriod::Minutes30, -1, DateTime{2026, 12, 14, 10, 30, 0}},
                       {TrendSubject::Secondary, AlertPeriod::Day, 0, DateTime{2026, 12, 11, 0, 0, 0}}};
    trend.lastFired = AlertFiring{kSetAt, 201.5, DateTime{2026, 12, 14, 10, 30, 0}};
    trend.createdAt = kSetAt;
    return {above, below, trend};
}

// The event's id is left unset for the store to assign, which is why the tests copy the id they
// read back before comparing whole events.
AlertEvent eventOf(const Alert& alert, UnixSeconds at) {
    AlertEvent event;
    event.alertId = alert.id;
    event.symbol = alert.symbol;
    event.name = alert.name;
    event.kind = alert.kind;
    event.firedAt = at;
    event.observedAt = DateTime{2026, 12, 14, 10, 31, 5};
    event.previousObservedAt = DateTime{2026, 12, 11, 14, 59, 58};
    event.price = 10.52;
    event.level = alert.level;
    return event;
}

Quote quoteAt(double price, DateTime at) {
    Quote quote;
    quote.symbol = "sh600000";
    quote.name = "浦发银行";
    quote.time = at;
    quote.price = price;
    return quote;
}

// The lambda keeps a reference to the store, so the returned writer must not be called after that
// store is destroyed.
AlertBook::Writer writerOf(BarStore& store) {
    return [&store](AlertChange& change) { return store.applyAlertChange(change); };
}

TEST(AlertStore, AlertsAndEventsReadBackAsWritten) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    std::vector<Alert> written = sampleAlerts();
    {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        AlertChange change;
        change.added = written;
        // applyAlertChange writes the assigned ids into change.added, so written is replaced from
        // it to compare with what is read back.
        ASSERT_TRUE(store->applyAlertChange(change)) << store->lastFailure();
        written = change.added;
        EXPECT_NE(written[0].id, 0);
        EXPECT_NE(written[0].id, written[1].id);
        AlertChange fired;
        fired.events = {eventOf(written[0], kSetAt), eventOf(written[2], kSetAt + 5)};
        ASSERT_TRUE(store->applyAlertChange(fired));
    }
    auto store = openStore(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->alerts(), written);
    const auto events = store->alertEvents();
    ASSERT_TRUE(events && events->size() == 2u);
    // Events are listed newest first, so the event at kSetAt + 5, from the trend alert, comes
    // before the one at kSetAt.
    EXPECT_EQ((*events)[0].alertId, written[2].id) << "newest first";
    AlertEvent expected = eventOf(written[0], kSetAt);
    expected.id = (*events)[1].id;
    EXPECT_EQ((*events)[1], expected);

    // Events are marked seen by symbol, so only the trend alert's event, now first, becomes seen.
    ASSERT_TRUE(store->markAlertEventsSeen("sz300750"));
    EXPECT_TRUE(store->alertEvents()->at(0).seen);
    EXPECT_FALSE(store->alertEvents()->at(1).seen);
    ASSERT_TRUE(store->clearAlertEvents());
    EXPECT_TRUE(store->alertEvents()->empty());
    EXPECT_EQ(store->alerts()->size(), 3u) << "clearing the record keeps the alerts";
}

// An observation writes the alert's state only: a level another copy of the
// program set meanwhile stays; a removed alert is not brought back.
TEST(AlertStore, AnObservationKeepsWhatAnotherCopyChanged) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    auto mine = openStore(path);
    // Two stores are open on the same file, standing for two running copies of the program.
    auto other = openStore(path);
    ASSERT_TRUE(mine && other);
    AlertChange added;
    added.added = sampleAlerts();
    ASSERT_TRUE(mine->applyAlertChange(added));
    const std::vector<Alert> original = added.added;

    Alert moved = original[0];
    moved.level = 11.2;
    AlertChange edit;
    edit.edited = {moved};
    edit.removed = {original[1].id};
    // The other copy raises the first alert's level to 11.2 and removes the second alert.
    ASSERT_TRUE(other->applyAlertChange(edit));

    Alert observed = original[0];
    observed.lastPrice = PriceSight{10.2, DateTime{2026, 12, 14, 11, 0, 0}};
    observed.armed = true;
    Alert gone = original[1];
    gone.lastPrice = PriceSight{9.9, DateTime{2026, 12, 14, 11, 0, 0}};
    AlertChange seen;
    seen.observed = {observed, gone};
    // Here mine writes observations built from its stale copies of both alerts. The test expects
    // the level 11.2 to stay, the observed price and armed flag to be written, and the removed
    // alert to stay gone, leaving the first and third alerts.
    ASSERT_TRUE(mine->applyAlertChange(seen));

    const auto stored = mine->alerts();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].level, 11.2);
    EXPECT_EQ((*stored)[0].lastPrice, observed.lastPrice);
    EXPECT_TRUE((*stored)[0].armed);
    EXPECT_EQ((*stored)[1].id, original[2].id);
}

// A store of schema 5 reads as having no alerts, and the first alert written
// upgrades it, keeping its bars; ids are never reused after a removal.
TEST(AlertStore, AVersion5StoreHasNoAlertsUntilTheFirstIsWritten) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        // Builds a store at the schema just before alerts existed, in WAL mode.
        SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA journal_mode = WAL");
        upgradeStoreSchema(db, kAlertsSchemaVersion - 1);
    }
    {
        BarStoreOptions later;
        // upgradeLater keeps the older schema on open, and a bar merge must still succeed against
        // it.
        later.upgradeLater = true;
        auto store = openStore(path, later);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 10), refreshTime(0)).outcome,
                  MergeOutcome::Stored);
    }
    {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        // The alert tables exist at this point, since DROP without IF EXISTS would make exec
        // throw. Clearing sqlite_sequence forgets the autoincrement counters, and resetting
        // user_version makes the next open see the older schema with its bars intact.
        db.exec(
            "DROP TABLE alerts; DROP TABLE alert_events; DELETE FROM sqlite_sequence; PRAGMA user_version "
            "= " +
            std::to_string(kAlertsSchemaVersion - 1));
    }
    BarStoreOptions later;
    later.upgradeLater = true;
    auto store = openStore(path, later);
    ASSERT_TRUE(store);
    // While the schema is still the older one, reading alerts and events gives empty lists rather
    // than a failure.
    EXPECT_EQ(storedSchemaVersion(path), kAlertsSchemaVersion - 1);
    EXPECT_EQ(store->alerts(), std::vector<Alert>{});
    EXPECT_EQ(store->alertEvents(), std::vector<AlertEvent>{});
    AlertChange change;
    change.added = sampleAlerts();
    ASSERT_TRUE(store->applyAlertChange(change)) << store->lastFailure();
    // The first alert write raises the file to the current schema, and the bars stored before must
    // be kept.
    EXPECT_EQ(storedSchemaVersion(path), kStoreSchemaVersion);
    EXPECT_EQ(store->alerts(), change.added);
    expectSameCells(*store->exportBars("sh600519", BarPeriod::Day), dayBars(0, 10), "kept");

    const std::int64_t newest = change.added.back().id;
    AlertChange removal;
    removal.removed = {newest};
    ASSERT_TRUE(store->applyAlertChange(removal));
    AlertChange again;
    again.added = {sampleAlerts()[0]};
    ASSERT_TRUE(store->applyAlertChange(again));
    // A new alert added after the newest id was removed must get a larger id, so removed ids are
    // never handed out again.
    EXPECT_GT(again.added[0].id, newest);
}

// After a firing is stored, a restart with the price still past the level
// fires nothing: the alert's state came with the event.
TEST(AlertStore, ARestartAfterFiringFiresNothingAgain) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        AlertBook book(*store->alerts(), writerOf(*store));
        // The alert is set while the price, 10.4, is below its level of 10.5; the quote at 10.6
        // then crosses the level and fires exactly once.
        ASSERT_TRUE(book.addPrice("sh600000", AlertKind::Above, 10.5,
                                  quoteAt(10.4, DateTime{2026, 12, 14, 10, 0, 0}), kSetAt)
                        .done);
        const std::vector<Quote> up{quoteAt(10.6, DateTime{2026, 12, 14, 10, 0, 5})};
        ASSERT_EQ(book.observeQuotes(up, kSetAt).size(), 1u);
    }
    // Each restart loads the stored state and sees the price still above the level (10.7, then
    // 11.7). No new firing may follow, and the event count stays at one.
    for (int restart = 0; restart < 2; ++restart) {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        AlertBook book(*store->alerts(), writerOf(*store));
        const std::vector<Quote> still{quoteAt(10.7 + restart, DateTime{2026, 12, 14, 10, 5, restart})};
        EXPECT_TRUE(book.observeQuotes(still, kSetAt).empty()) << restart;
        EXPECT_EQ(store->alertEvents()->size(), 1u);
    }
}

// A child writes alert after alert and fires each, each in a transaction of
// its own, and is killed at a random moment. Every alert it had set before
// the kill is there after it, and an alert has fired (waits) exactly when
// its one event is stored: never an event without its state, nor twice.
TEST(AlertStore, AKillDuringAWriteLosesNoAlertAndDuplicatesNoEvent) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    { ASSERT_TRUE(openStore(path)); }
    constexpr int kKills = 12;
    int setBeforeKills = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // The child sends 's' after each alert it has set, and said holds what the parent received
        // before the kill. The last argument cycles from 1 to 5 across the rounds.
        const auto said = saidBeforeKill(
            [&](const auto& say) {
                StoreOpening opening = BarStore::open(path);
                if (!opening.store) return;
                BarStore& store = *opening.store;
                AlertBook book(*store.alerts(),
                               [&](AlertChange& change) { return store.applyAlertChange(change); });
                for (int i = 0;; ++i) {
                    // The quote time is built from i: for example, i = 75 gives 10:01:15. The
                    // times stay distinct for the first 3600 passes.
                    const DateTime at{2026, 12, 14, 10, i / 60 % 60, i % 60};
                    if (!book.addPrice("sh600000", AlertKind::Above, 10.5, quoteAt(10.4, at), kSetAt).done)
                        return;
                    // 's' is sent only after addPrice reported done, so each one counts an alert
                    // that was already written.
                    if (!say('s')) return;
                    const std::vector<Quote> up{
                        quoteAt(10.6, DateTime{2026, 12, 14, 11, i / 60 % 60, i % 60})};
                    // The quote at 10.6 crosses the 10.5 level and fires; the quote at 10.3 that
                    // follows drops back below and re-arms the alert.
                    book.observeQuotes(up, kSetAt);
                    const std::vector<Quote> down{
                        quoteAt(10.3, DateTime{2026, 12, 14, 13, i / 60 % 60, i % 60})};
                    book.observeQuotes(down, kSetAt);
                }
            },
            's', 1 + kill % 5);
        ASSERT_TRUE(said) << kill;
        // The file keeps the alerts of earlier rounds, so the count of alerts set is summed over
        // all rounds.
        setBeforeKills += static_cast<int>(said->size());

        auto store = openStore(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->integrityCheck(), "ok") << kill;
        const auto alerts = store->alerts();
        // The limit is large, so every stored event is read and counted.
        const auto events = store->alertEvents(1'000'000);
        ASSERT_TRUE(alerts && events) << kill;
        // The check is at least rather than equal, because an alert can be written just before the
        // kill without its 's' reaching the parent.
        EXPECT_GE(static_cast<int>(alerts->size()), setBeforeKills) << kill;
        std::map<std::int64_t, int> eventsOf;
        for (const AlertEvent& event : *events) ++eventsOf[event.alertId];
        for (const Alert& alert : *alerts) {
            const int count = eventsOf.contains(alert.id) ? eventsOf[alert.id] : 0;
            // Each alert crosses once up (fires, waits) and then re-arms below the band.
            const bool fired = alert.lastFired.has_value();
            EXPECT_EQ(count, fired ? 1 : 0) << "alert " << alert.id << " in round " << kill;
            // An alert that never fired is armed. A fired alert is armed only if its last seen
            // price is below 10.5, that is, after the down quote was observed.
            EXPECT_EQ(alert.armed, !fired || alert.lastPrice->price < 10.5) << "alert " << alert.id;
        }
    }
}

// A store moved aside as damaged keeps its alerts readable when the damage
// lies elsewhere, and they can be copied into the new store.
TEST(AlertStore, TheAlertsOfAFileMovedAsideAreReadAndCopied) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    std::vector<Alert> written = sampleAlerts();
    {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 320), refreshTime(0)).outcome,
                  MergeOutcome::Stored);
        AlertChange change;
        change.added = written;
        ASSERT_TRUE(store->applyAlertChange(change));
        written = change.added;
    }
    {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        // Truncating the WAL moves every page into the main file, where damagePage will hit it.
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const std::vector<int> leaves = barLeaves(path);
    ASSERT_FALSE(leaves.empty());
    // Only the last bar leaf page is damaged, so the alert tables stay readable.
    ASSERT_TRUE(damagePage(path, leaves.back()));
    StoreOpening opening = BarStore::open(path);
    ASSERT_TRUE(opening.store);
    // Exporting the bars reads the damaged page and fails, after which the store reports itself
    // damaged.
    EXPECT_FALSE(opening.store->exportBars("sh600519", BarPeriod::Day));
    ASSERT_TRUE(opening.store->damaged());
    StoreOpening replaced =
        BarStore::replaceDamaged(std::move(opening.store), opening.store ? "" : "damaged");
    ASSERT_EQ(replaced.outcome, StoreOpenOutcome::ReplacedDamaged) << replaced.reason;

    const MovedAsideAlerts found = readMovedAsideAlerts(replaced.movedAside);
    EXPECT_TRUE(found.complete) << found.failure;
    // The alerts read from the moved file match what was written, ids included.
    EXPECT_EQ(found.alerts, written);
    EXPECT_EQ(replaced.store->alerts(), std::vector<Alert>{});
    // copyAlerts gives the copies new ids, so each expected alert takes the copy's id before the
    // whole records are compared.
    ASSERT_TRUE(replaced.store->copyAlerts(found.alerts));
    const auto copied = replaced.store->alerts();
    ASSERT_TRUE(copied && copied->size() == written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        Alert expected = written[i];
        expected.id = (*copied)[i].id;
        EXPECT_EQ((*copied)[i], expected) << i;
    }
}

TEST(AlertStore, AFileWithoutAlertsGivesNoneAndSaysWhy) {
    TempFolder folder;
    const fs::path older = folder.path() / "older.db";
    {
        SQLite::Database db(older, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // A file at the schema before alerts reads as complete with no alerts.
        upgradeStoreSchema(db, kAlertsSchemaVersion - 1);
    }
    const MovedAsideAlerts none = readMovedAsideAlerts(older);
    EXPECT_TRUE(none.complete);
    EXPECT_TRUE(none.alerts.empty());

    const fs::path garbage = folder.path() / "garbage.db";
    // A file that is not a database gives an incomplete result with a reason and must be left byte
    // for byte as it was.
    writeBytes(garbage, std::string(8192, '\x5a'));
    const MovedAsideAlerts unreadable = readMovedAsideAlerts(garbage);
    EXPECT_FALSE(unreadable.complete);
    EXPECT_FALSE(unreadable.failure.empty());
    EXPECT_EQ(bytesOf(garbage), std::string(8192, '\x5a')) << "left as found";

    // A missing path is reported as incomplete and must not be created by the read.
    const MovedAsideAlerts missing = readMovedAsideAlerts(folder.path() / "missing.db");
    EXPECT_FALSE(missing.complete);
    EXPECT_FALSE(fs::exists(folder.path() / "missing.db"));
}

}  // namespace
}  // namespace zorvik
