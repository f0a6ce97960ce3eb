#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "barstore/bar_store.h"
#include "barstore/store_schema.h"
#include "barstore/store_test_support.h"
#include "barstore/version1_store.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

Drawing drawingAt(DrawingKind kind, std::vector<std::pair<int, double>> dayPrices,
                  DrawingFamily family = DrawingFamily::Adjusted) {
    Drawing drawing;
    drawing.symbol = "sh600519";
    drawing.kind = kind;
    drawing.family = family;
    for (const auto& [day, price] : dayPrices) drawing.points.push_back({dayDate(day), price, std::nullopt});
    return drawing;
}

DrawingChange adding(std::vector<Drawing> drawings) {
    DrawingChange change;
    for (Drawing& drawing : drawings) change.edits.push_back({std::nullopt, std::move(drawing)});
    return change;
}

// Day bars of dayBars(0, 40) close at 10.75 + 0.25 d on day d.
TEST(DrawingStore, DrawingsRoundTripWithTheirBasesAndIds) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 40), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    Drawing note = drawingAt(DrawingKind::Text, {{12, 13.5}}, DrawingFamily::Minute);
    note.points[0].time.hour = 14;
    note.points[0].time.minute = 30;
    note.text = "注意";
    note.style = DrawingStyle{{1, 2, 3}, 2, true, true};
    // Before the stored bars, on one, and after the newest.
    DrawingChange change = adding({drawingAt(DrawingKind::Segment, {{-3, 9.5}, {10, 20}}), note,
                                   drawingAt(DrawingKind::Level, {{45, 16}})});
    ASSERT_TRUE(store->applyDrawings(change)) << store->lastFailure();
    ASSERT_EQ(change.edits.size(), 3u);
    const std::int64_t firstId = change.edits[0].after->id;
    EXPECT_GT(firstId, 0);
    EXPECT_EQ(change.edits[0].after->points[0].basis, std::nullopt);
    EXPECT_EQ(change.edits[0].after->points[1].basis, 13.25);
    EXPECT_EQ(change.edits[1].after->points[0].basis, std::nullopt);  // minute prices have none
    EXPECT_EQ(change.edits[2].after->points[0].basis, 20.5);          // the newest bar's close

    std::vector<Drawing> expected;
    for (const DrawingEdit& edit : change.edits) expected.push_back(*edit.after);
    EXPECT_EQ(store->drawings("sh600519"), expected);
    EXPECT_EQ(store->drawings("sz000001"), std::vector<Drawing>{});

    // A move, then a delete, then the delete undone: the drawing comes back under its id.
    Drawing moved = expected[0];
    moved.points[1].price = 21;
    DrawingChange move{{{expected[0], moved}}};
    ASSERT_TRUE(store->applyDrawings(move));
    DrawingChange erase{{{move.edits[0].after, std::nullopt}}};
    ASSERT_TRUE(store->applyDrawings(erase));
    EXPECT_EQ(store->drawings("sh600519")->size(), 2u);
    DrawingChange undo = inverted(erase);
    ASSERT_TRUE(store->applyDrawings(undo));
    const auto back = store->drawings("sh600519");
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0].id, firstId);
    EXPECT_EQ((*back)[0].points[1].price, 21);
    // Another connection sees the same.
    auto other = openStore(folder.path() / "bars.db");
    EXPECT_EQ(other->drawings("sh600519"), back);
}

// A store of the version before the drawings: read as having none, upgraded
// by the first write, its bars kept.
TEST(DrawingStore, AStoreOfTheVersionBeforeTheDrawingsIsUpgraded) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    {
        SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        upgradeStoreSchema(db, kDrawingsSchemaVersion - 1);
    }
    {
        auto store = openStore(path);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 10), refreshTime(0)).outcome,
                  MergeOutcome::Stored);
    }
    {
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        db.exec("DROP TABLE drawings; DROP TABLE alerts; DROP TABLE alert_events; PRAGMA user_version = " +
                std::to_string(kDrawingsSchemaVersion - 1));
    }
    BarStoreOptions later;
    later.upgradeLater = true;
    auto store = openStore(path, later);
    ASSERT_TRUE(store);
    EXPECT_EQ(storedSchemaVersion(path), kDrawingsSchemaVersion - 1);
    EXPECT_EQ(store->drawings("sh600519"), std::vector<Drawing>{});
    DrawingChange change = adding({drawingAt(DrawingKind::Level, {{5, 12}})});
    ASSERT_TRUE(store->applyDrawings(change)) << store->lastFailure();
    EXPECT_EQ(storedSchemaVersion(path), kStoreSchemaVersion);
    ASSERT_EQ(store->drawings("sh600519")->size(), 1u);
    EXPECT_EQ((*store->drawings("sh600519"))[0].points[0].basis, 12.0);
    expectSameCells(*store->exportBars("sh600519", BarPeriod::Day), dayBars(0, 10), "kept");
}

// dayBars(5, 35) with every price before day `exDate` times `ratio`: the
// reply after a dividend or split on that day, re-basing the older bars.
BarTable rebasedReply(int exDate, double ratio) {
    BarTable reply = dayBars(5, 35);
    for (Bar& bar : reply.rows) {
        if (*bar.date >= dayDate(exDate)) continue;
        for (auto* cell : {&bar.open, &bar.high, &bar.low, &bar.close}) *cell = **cell * ratio;
    }
    return reply;
}

struct RebaseCase {
    const char* what;
    Drawing drawing;
    int exDate;
    double ratio;
    bool weekAndMonthAfter;
    std::vector<double> prices;
};

TEST(DrawingStore, ARebasingMergeMovesEachPointByItsOwnRatio) {
    const Drawing segment = drawingAt(DrawingKind::Segment, {{10, 20}, {30, 21}});
    const std::vector<RebaseCase> cases = {
        {"a dividend between the points", segment, 20, 0.9, false, {18, 21}},
        {"a dividend before both", segment, 8, 0.9, false, {20, 21}},
        {"a dividend after both", segment, 35, 0.9, false, {18, 18.9}},
        {"a 2-for-1 split between them", segment, 20, 0.5, false, {10, 21}},
        {"a level older than the stored day bars",
         drawingAt(DrawingKind::Level, {{-3, 9}}),
         35,
         0.9,
         false,
         {9}},
        {"a minute-family segment",
         drawingAt(DrawingKind::Segment, {{10, 20}, {30, 21}}, DrawingFamily::Minute),
         35,
         0.9,
         false,
         {20, 21}},
        {"week and month re-based after the day series", segment, 20, 0.9, true, {18, 21}},
    };
    for (const RebaseCase& c : cases) {
        TempFolder folder;
        auto store = openStore(folder.path() / "bars.db");
        ASSERT_TRUE(store);
        for (BarPeriod period : {BarPeriod::Day, BarPeriod::Week, BarPeriod::Month})
            ASSERT_EQ(store->merge("sh600519", period, dayBars(0, 40), refreshTime(0)).outcome,
                      MergeOutcome::Stored);
        DrawingChange change = adding({c.drawing});
        ASSERT_TRUE(store->applyDrawings(change));
        ASSERT_EQ(
            store->merge("sh600519", BarPeriod::Day, rebasedReply(c.exDate, c.ratio), refreshTime(1)).outcome,
            MergeOutcome::Stored)
            << c.what;
        if (c.weekAndMonthAfter) {
            for (BarPeriod period : {BarPeriod::Week, BarPeriod::Month})
                ASSERT_EQ(
                    store->merge("sh600519", period, rebasedReply(c.exDate, c.ratio), refreshTime(1)).outcome,
                    MergeOutcome::Stored)
                    << c.what;
        }
        const auto drawings = store->drawings("sh600519");
        ASSERT_TRUE(drawings && drawings->size() == 1u) << c.what;
        ASSERT_EQ((*drawings)[0].points.size(), c.prices.size()) << c.what;
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            EXPECT_NEAR((*drawings)[0].points[i].price, c.prices[i], 1e-9) << c.what << " point " << i;
    }
}

// The older bars of a series re-based without them bring the move of a point
// that stood before the bars the re-basing left.
TEST(DrawingStore, OlderBarsMoveAPointTheRebasingLeftBehind) {
    TempFolder folder;
    auto store = openStore(folder.path() / "bars.db");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, dayBars(0, 40), refreshTime(0)).outcome,
              MergeOutcome::Stored);
    DrawingChange change = adding({drawingAt(DrawingKind::Level, {{2, 11}})});
    ASSERT_TRUE(store->applyDrawings(change));
    // Re-based from day 20 on at 0.9: days 0..4 are gone, and with them the level's bar.
    ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, rebasedReply(20, 0.9), refreshTime(1)).outcome,
              MergeOutcome::Stored);
    EXPECT_EQ((*store->drawings("sh600519"))[0].points[0].price, 11);
    BarTable older = rebasedReply(20, 0.9);
    older.rows.resize(1);
    BarTable page = dayBars(0, 5);
    for (Bar& bar : page.rows)
        for (auto* cell : {&bar.open, &bar.high, &bar.low, &bar.close}) *cell = **cell * 0.9;
    page.rows.push_back(older.rows[0]);
    ASSERT_EQ(store->mergeOlder("sh600519", BarPeriod::Day, page, OlderPageRange{dayDate(-300), dayDate(5)})
                  .outcome,
              BackfillOutcome::Joined);
    EXPECT_NEAR((*store->drawings("sh600519"))[0].points[0].price, 9.9, 1e-9);
}

// A child that re-bases the day series again and again and adds a drawing
// after each merge, killed at any moment: the drawing of the first write
// always stands on the close of its day as stored (moved with the bars, in
// the same transaction), and the added drawings are whole and as many as
// the adds that finished, or one more when the kill came inside one.
TEST(DrawingStore, AKillDuringAWriteLosesAtMostTheWriteUnderWay) {
    TempFolder folder;
    const fs::path path = folder.path() / "bars.db";
    constexpr int kKills = 12;
    // Merge i stores the 320 day bars from day i on at base 10 + i: day 200 closes at 60.75 + i.
    const auto reply = [](int i) { return dayBars(i, 320, 10.0 + i); };
    for (int kill = 0; kill < kKills; ++kill) {
        {
            auto store = openStore(path);
            ASSERT_TRUE(store);
            ASSERT_EQ(store->merge("sh600519", BarPeriod::Day, reply(0), refreshTime(0)).outcome,
                      MergeOutcome::Stored);
            DrawingChange first = adding({drawingAt(DrawingKind::Level, {{200, 121.5}})});
            ASSERT_TRUE(store->applyDrawings(first));
        }
        const auto said = saidBeforeKill(
            [&](const auto& say) {
                StoreOpening opening = BarStore::open(path);
                if (!opening.store) return;
                for (int i = 1;; ++i) {
                    if (!say('m')) return;
                    if (opening.store->merge("sh600519", BarPeriod::Day, reply(i), refreshTime(i)).outcome !=
                        MergeOutcome::Stored)
                        return;
                    if (!say('a')) return;
                    DrawingChange add =
                        adding({drawingAt(DrawingKind::Channel, {{150, 1}, {250, 2}, {200, 3}})});
                    if (!opening.store->applyDrawings(add)) return;
                    if (!say('e')) return;
                }
            },
            'e', 1 + kill % 3);
        ASSERT_TRUE(said) << kill;
        const int adds = static_cast<int>(std::count(said->begin(), said->end(), 'e'));
        const char byte = said->empty() ? '\0' : said->back();

        StoreOpening opening = BarStore::open(path);
        ASSERT_EQ(opening.outcome, StoreOpenOutcome::Opened) << kill << ": " << opening.reason;
        EXPECT_EQ(opening.store->integrityCheck(), "ok") << kill;
        const auto bars = opening.store->exportBars("sh600519", BarPeriod::Day);
        ASSERT_TRUE(bars && !bars->rows.empty()) << kill;
        // Merge m left the bars from day m on.
        int merged = 0;
        while (merged < 1000 && dayDate(merged) != *bars->rows[0].date) ++merged;
        const auto drawings = opening.store->drawings("sh600519");
        ASSERT_TRUE(drawings && !drawings->empty()) << kill;
        const DrawingPoint& level = (*drawings)[0].points[0];
        // Stored at 121.5 on a close of 60.75: twice the close, whatever merge came last.
        EXPECT_EQ(level.basis, 60.75 + merged) << kill;
        EXPECT_NEAR(level.price, 2 * (60.75 + merged), 1e-9) << kill;
        const int added = static_cast<int>(drawings->size()) - 1;
        EXPECT_TRUE(added == adds || (byte == 'a' && added == adds + 1))
            << kill << ": " << added << " of " << adds;
        opening.store.reset();
        fs::remove(path);
        fs::remove(fs::path(path).concat("-wal"));
        fs::remove(fs::path(path).concat("-shm"));
    }
}

}  // namespace
}  // namespace zorvik
