#include "alerts/alert_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorvik {
namespace {

// What a store would keep of the book's writes: rows by id, and events.
// `failing` makes every write fail as on a full disk.
struct Shelf {
    std::vector<Alert> alerts;
    std::vector<AlertEvent> events;
    std::int64_t lastId = 0;
    bool failing = false;
    int writes = 0;

    AlertBook::Writer writer() {
        return [this](AlertChange& change) {
            if (failing) return false;
            ++writes;
            for (std::int64_t id : change.removed)
                std::erase_if(alerts, [&](const Alert& a) { return a.id == id; });
            for (Alert& alert : change.added) {
                alert.id = ++lastId;
                alerts.push_back(alert);
            }
            for (const auto* list : {&change.edited, &change.observed})
                for (const Alert& alert : *list)
                    std::replace_if(
                        alerts.begin(), alerts.end(), [&](const Alert& a) { return a.id == alert.id; },
                        alert);
            for (AlertEvent& event : change.events) {
                event.id = static_cast<std::int64_t>(events.size()) + 1;
                events.push_back(event);
            }
            return true;
        };
    }
};

constexpr UnixSeconds kNow = 1'797'215'465;

Quote quote(const std::string& symbol, double price, DateTime at) {
    Quote q;
    q.symbol = symbol;
    q.name = symbol == "sh600000" ? "浦发银行" : "平安银行";
    q.time = at;
    q.price = price;
    return q;
}

const DateTime kFridayClose{2026, 12, 11, 14, 59, 58};
const DateTime kMondayOpen{2026, 12, 14, 9, 30, 3};
const DateTime kMondayLater{2026, 12, 14, 9, 30, 8};

TEST(AlertBook, SettingTakesTheLastKnownQuoteAsFirstObservationAndRefusesALevelPastIt) {
    Shelf shelf;
    AlertBook book({}, shelf.writer());
    const AlertOutcome refused =
        book.addPrice("sh600000", AlertKind::Above, 10.50, quote("sh600000", 10.62, kFridayClose), kNow);
    EXPECT_FALSE(refused.done);
    EXPECT_NE(refused.message.find("可改设下穿"), std::string::npos) << refused.message;
    EXPECT_TRUE(shelf.alerts.empty());
    EXPECT_FALSE(book.addPrice("600000", AlertKind::Above, 10.50, std::nullopt, kNow).done);

    const AlertOutcome set =
        book.addPrice("sh600000", AlertKind::Above, 10.50, quote("sh600000", 10.40, kFridayClose), kNow);
    ASSERT_TRUE(set.done) << set.message;
    ASSERT_EQ(shelf.alerts.size(), 1u);
    EXPECT_EQ(shelf.alerts[0].id, set.id);
    EXPECT_EQ(shelf.alerts[0].name, "浦发银行");
    EXPECT_EQ(shelf.alerts[0].lastPrice, (PriceSight{10.40, kFridayClose}));
    // From the first observation on, one quote above the level is a cross.
    const std::vector<Quote> above{quote("sh600000", 10.55, kMondayOpen)};
    EXPECT_EQ(book.observeQuotes(above, kNow).size(), 1u);
}

// A cross between the last observation before the program closed and the
// first after it started fires once, with both times; firing again needs a
// new cross, after a restart too.
TEST(AlertBook, ACrossWhileClosedFiresOnceAtStartWithBothTimes) {
    Shelf shelf;
    {
        AlertBook before({}, shelf.writer());
        ASSERT_TRUE(before.addPrice("sh600000", AlertKind::Above, 10.50, std::nullopt, kNow).done);
        const std::vector<Quote> friday{quote("sh600000", 10.40, kFridayClose)};
        EXPECT_TRUE(before.observeQuotes(friday, kNow).empty());
    }
    {
        AlertBook after(shelf.alerts, shelf.writer());
        const std::vector<Quote> monday{quote("sh600000", 10.62, kMondayOpen)};
        const std::vector<AlertEvent> fired = after.observeQuotes(monday, kNow);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].observedAt, kMondayOpen);
        EXPECT_EQ(fired[0].previousObservedAt, kFridayClose);
        EXPECT_EQ(fired[0].price, 10.62);
        EXPECT_EQ(fired[0].level, 10.50);
        EXPECT_EQ(fired[0].id, 1);
        EXPECT_EQ(shelf.events, fired);
    }
    // Started again with the price still above: nothing new.
    AlertBook again(shelf.alerts, shelf.writer());
    const std::vector<Quote> still{quote("sh600000", 10.70, kMondayLater)};
    EXPECT_TRUE(again.observeQuotes(still, kNow).empty());
    EXPECT_EQ(shelf.events.size(), 1u);
    ASSERT_EQ(shelf.alerts.size(), 1u);
    EXPECT_FALSE(shelf.alerts[0].armed);
    EXPECT_EQ(shelf.alerts[0].lastFired, (AlertFiring{kNow, 10.62, std::nullopt}));
}

// A write that fails (a full disk) refuses what the user asked, but an
// event is still told at once and written with the next write that works,
// together with its alert's state, once.
TEST(AlertBook, AFailedWriteLosesNoEvent) {
    Shelf shelf;
    AlertBook book({}, shelf.writer());
    ASSERT_TRUE(
        book.addPrice("sh600000", AlertKind::Below, 9.80, quote("sh600000", 9.90, kFridayClose), kNow).done);
    shelf.failing = true;
    const AlertOutcome refused = book.addPrice("sz000001", AlertKind::Above, 12, std::nullopt, kNow);
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_EQ(book.alerts().size(), 1u);
    EXPECT_FALSE(book.remove(book.alerts()[0].id).done);
    EXPECT_EQ(book.alerts().size(), 1u);

    const std::vector<Quote> down{quote("sh600000", 9.70, kMondayOpen)};
    EXPECT_EQ(book.observeQuotes(down, kNow).size(), 1u);
    EXPECT_TRUE(book.unsaved());
    EXPECT_TRUE(shelf.events.empty());
    EXPECT_FALSE(book.flush());

    shelf.failing = false;
    const std::vector<Quote> lower{quote("sh600000", 9.60, kMondayLater)};
    EXPECT_TRUE(book.observeQuotes(lower, kNow).empty());
    EXPECT_FALSE(book.unsaved());
    ASSERT_EQ(shelf.events.size(), 1u);
    EXPECT_EQ(shelf.events[0].price, 9.70);
    EXPECT_FALSE(shelf.alerts[0].armed);
    EXPECT_EQ(shelf.alerts[0].lastPrice, (PriceSight{9.60, kMondayLater}));
}

// What the user does after a failed write is what the store keeps: the
// state waiting for a write does not overwrite it.
TEST(AlertBook, AReArmAfterAFailedWriteIsWhatTheStoreKeeps) {
    Shelf shelf;
    AlertBook book({}, shelf.writer());
    const auto set =
        book.addPrice("sh600000", AlertKind::Above, 10.5, quote("sh600000", 10.4, kFridayClose), kNow);
    ASSERT_TRUE(set.done);
    shelf.failing = true;
    const std::vector<Quote> up{quote("sh600000", 10.6, kMondayOpen)};
    ASSERT_EQ(book.observeQuotes(up, kNow).size(), 1u);
    shelf.failing = false;
    ASSERT_TRUE(book.rearm(set.id).done);
    EXPECT_TRUE(shelf.alerts[0].armed);
    EXPECT_EQ(shelf.alerts[0].lastPrice, (PriceSight{10.6, kMondayOpen}));
    EXPECT_EQ(shelf.events.size(), 1u);
    EXPECT_FALSE(book.unsaved());
}

TEST(AlertBook, QuotesAreAskedForEveryEnabledPriceAlertArmedOrWaiting) {
    Shelf shelf;
    AlertBook book({}, shelf.writer());
    const auto waiting =
        book.addPrice("sh600000", AlertKind::Above, 10.5, quote("sh600000", 10.4, kFridayClose), kNow);
    const auto disabled = book.addPrice("sh600519", AlertKind::Above, 2000, std::nullopt, kNow);
    ASSERT_TRUE(book.addPrice("sz000001", AlertKind::Below, 11, std::nullopt, kNow).done);
    ASSERT_TRUE(book.addPrice("sz000001", AlertKind::Above, 13, std::nullopt, kNow).done);
    ASSERT_TRUE(book.addTrend("sz300750", "宁德时代", AlertPeriods{}, TrendSubjects{}, kNow).done);
    ASSERT_TRUE(book.setEnabled(disabled.id, false).done);
    const std::vector<Quote> up{quote("sh600000", 10.6, kMondayOpen)};
    ASSERT_EQ(book.observeQuotes(up, kNow).size(), 1u);
    EXPECT_FALSE(book.find(waiting.id)->armed);
    EXPECT_EQ(book.quoteSymbols(), (std::vector<std::string>{"sh600000", "sz000001"}));
    EXPECT_EQ(book.trendSymbols(), (std::vector<std::string>{"sz300750"}));
    // Re-armed by the user, it waits for the next cross.
    ASSERT_TRUE(book.rearm(waiting.id).done);
    EXPECT_TRUE(shelf.alerts[0].armed);
}

// Enabled again, an alert starts from the next observation: a cross while
// it was disabled is not told.
TEST(AlertBook, EnablingForgetsWhatWasSeenBefore) {
    Shelf shelf;
    AlertBook book({}, shelf.writer());
    const auto set =
        book.addPrice("sh600000", AlertKind::Above, 10.5, quote("sh600000", 10.4, kFridayClose), kNow);
    ASSERT_TRUE(book.setEnabled(set.id, false).done);
    const std::vector<Quote> up{quote("sh600000", 10.6, kMondayOpen)};
    EXPECT_TRUE(book.observeQuotes(up, kNow).empty());
    ASSERT_TRUE(book.setEnabled(set.id, true).done);
    const std::vector<Quote> higher{quote("sh600000", 10.7, kMondayLater)};
    EXPECT_TRUE(book.observeQuotes(higher, kNow).empty());
    EXPECT_TRUE(book.find(set.id)->armed);
}

TEST(AlertBook, ATrendTurnFiresWithItsBarAndPeriod) {
    Shelf shelf;
    AlertBook book({}, shelf.writer());
    ASSERT_TRUE(book.addTrend("sz000001", "平安银行", AlertPeriods{}, TrendSubjects{}, kNow).done);
    const DateTime first{2026, 12, 14, 10, 0, 0};
    const DateTime second{2026, 12, 14, 10, 30, 0};
    const std::vector<TrendSight> before{{TrendSubject::Main, AlertPeriod::Minutes30, 1, first},
                                         {TrendSubject::Secondary, AlertPeriod::Minutes30, 1, first}};
    EXPECT_TRUE(book.observeTrend("sz000001", before, {11.1, 20.0, 30.0}, kNow).empty());
    const std::vector<TrendSight> after{{TrendSubject::Main, AlertPeriod::Minutes30, -1, second},
                                        {TrendSubject::Secondary, AlertPeriod::Minutes30, 1, second}};
    // The 30-minute close goes with a 30-minute turn, not another period's.
    const std::vector<AlertEvent> fired = book.observeTrend("sz000001", after, {11.05, 20.0, 30.0}, kNow);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].subject, TrendSubject::Main);
    EXPECT_EQ(fired[0].period, AlertPeriod::Minutes30);
    EXPECT_EQ(fired[0].direction, -1);
    EXPECT_EQ(fired[0].observedAt, second);
    EXPECT_EQ(fired[0].price, 11.05);
    EXPECT_FALSE(fired[0].previousObservedAt);
    EXPECT_EQ(shelf.alerts[0].lastFired, (AlertFiring{kNow, 11.05, second}));
    // The same bar seen again (the next refresh) fires nothing.
    EXPECT_TRUE(book.observeTrend("sz000001", after, {11.05, 20.0, 30.0}, kNow).empty());
    EXPECT_EQ(shelf.events.size(), 1u);
}

}  // namespace
}  // namespace zorvik
