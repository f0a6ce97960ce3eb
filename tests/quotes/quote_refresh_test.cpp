#include "quotes/quote_refresh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "barstore/bar_store.h"
#include "quote_lines.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

using namespace std::chrono;

std::vector<std::string> symbols(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("sh" + std::to_string(600000 + i));
    return out;
}

std::string replyFor(const std::vector<std::string>& batch, const std::string& price = "10.52") {
    std::string text;
    for (const std::string& symbol : batch) {
        QuoteFields fields;
        fields.code = symbol.substr(2);
        fields.price = price;
        text += quoteLine(symbol, fields);
    }
    return text;
}

// 61 codes are asked in two requests (60 and 1); in a session the next round
// is due 5 s after the last began, and never while one is on its way.
TEST(QuoteRefresh, BatchesAndTheFiveSecondRound) {
    QuoteRefresh refresh(nullptr);
    refresh.want(symbols(61));
    const UnixSeconds t = chinaTime(10, 0);
    ASSERT_TRUE(refresh.due(t));
    const auto batches = refresh.startRound(t);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 60u);
    EXPECT_EQ(batches[1].size(), 1u);
    EXPECT_EQ(refresh.requestsStarted(), 2);
    EXPECT_FALSE(refresh.due(t + 10));  // on its way
    for (const auto& batch : batches) refresh.takeReply(batch, FetchReply{replyFor(batch)}, t + 1);
    EXPECT_FALSE(refresh.running());
    EXPECT_FALSE(refresh.due(t + 4));
    EXPECT_TRUE(refresh.due(t + 5));
    ASSERT_TRUE(refresh.quote("sh600060"));
    EXPECT_EQ(refresh.quote("sh600060")->quote.price, 10.52);
}

// Outside the sessions: once at start, then once after the close (with the
// closing auction's grace), and for a symbol never asked this run.
TEST(QuoteRefresh, OutsideTheSessionsOnceAtStartAndAfterTheClose) {
    QuoteRefresh refresh(nullptr);
    refresh.want(symbols(3));
    const UnixSeconds lunch = chinaTime(12, 0);
    ASSERT_TRUE(refresh.due(lunch));
    for (const auto& batch : refresh.startRound(lunch))
        refresh.takeReply(batch, FetchReply{replyFor(batch)}, lunch);
    EXPECT_FALSE(refresh.due(lunch + 60));
    refresh.want(symbols(5));  // scrolled: two rows never asked
    ASSERT_TRUE(refresh.due(lunch + 61));
    const auto only = refresh.startRound(lunch + 61);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0], (std::vector<std::string>{"sh600003", "sh600004"}));
    refresh.takeReply(only[0], FetchReply{replyFor(only[0])}, lunch + 62);
    EXPECT_FALSE(refresh.due(lunch + 120));
    EXPECT_TRUE(refresh.due(chinaTime(13, 0)));   // the afternoon session
    EXPECT_FALSE(refresh.due(chinaTime(15, 1)));  // the closing prices are not out yet
    const UnixSeconds evening = chinaTime(18, 0);
    EXPECT_TRUE(refresh.due(evening));  // once after the close
    for (const auto& batch : refresh.startRound(evening))
        refresh.takeReply(batch, FetchReply{replyFor(batch)}, evening);
    EXPECT_FALSE(refresh.due(evening + 3600));
}

// With 设置/自动刷新 off nothing is asked by itself: the first round and
// rows never asked only.
TEST(QuoteRefresh, WithoutTheAutomaticRefreshOnlyTheFirstRoundAndNewRows) {
    QuoteRefresh refresh(nullptr);
    refresh.want(symbols(2));
    const UnixSeconds t = chinaTime(10, 0);
    ASSERT_TRUE(refresh.due(t, false));
    for (const auto& batch : refresh.startRound(t, false))
        refresh.takeReply(batch, FetchReply{replyFor(batch)}, t);
    EXPECT_FALSE(refresh.due(t + 60, false));
    EXPECT_TRUE(refresh.due(t + 60, true));
    refresh.want(symbols(3));
    ASSERT_TRUE(refresh.due(t + 61, false));
    const auto only = refresh.startRound(t + 61, false);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0], std::vector<std::string>{"sh600002"});
}

// A failed request keeps the quotes shown and says why until a reply comes
// through; a reply that comes after the list scrolled on is still taken for
// the codes it holds.
TEST(QuoteRefresh, AFailureKeepsTheQuotesAndALateReplyIsTaken) {
    QuoteRefresh refresh(nullptr);
    refresh.want(symbols(2));
    const UnixSeconds t = chinaTime(10, 0);
    auto batches = refresh.startRound(t);
    refresh.takeReply(batches[0], FetchReply{replyFor(batches[0], "10.52")}, t);
    batches = refresh.startRound(t + 5);
    refresh.want({"sz000001"});  // scrolled away meanwhile
    const QuoteReplyEffect failed =
        refresh.takeReply(batches[0], FetchReply{{}, FetchFailure::TimedOut}, t + 6);
    EXPECT_FALSE(failed.changed);
    EXPECT_EQ(refresh.failure(), FetchFailure::TimedOut);
    ASSERT_TRUE(refresh.quote("sh600001"));
    EXPECT_EQ(refresh.quote("sh600001")->quote.price, 10.52);
    const int version = refresh.version();
    const QuoteReplyEffect late =
        refresh.takeReply(batches[0], FetchReply{replyFor(batches[0], "10.60")}, t + 7);
    EXPECT_TRUE(late.changed);
    EXPECT_NE(refresh.version(), version);
    EXPECT_FALSE(refresh.failure());
    EXPECT_EQ(refresh.quote("sh600001")->quote.price, 10.60);
    // An HTML page in place of the quote text is a failure, not unknown codes.
    refresh.takeReply(batches[0], FetchReply{"<html>404</html>"}, t + 8);
    EXPECT_EQ(refresh.failure(), FetchFailure::Unreadable);
    EXPECT_EQ(refresh.quote("sh600001")->quote.price, 10.60);
}

// A start without network shows the quotes of the last run from the store,
// marked as from the store until a reply brings newer ones.
TEST(QuoteRefresh, AnOfflineStartShowsTheStoredQuotes) {
    TempFolder folder;
    const auto path = folder.path() / "bars.db";
    const UnixSeconds t = chinaTime(10, 0);
    {
        StoreOpening opening = BarStore::open(path);
        ASSERT_TRUE(opening.store);
        QuoteRefresh refresh(opening.store.get());
        refresh.want(symbols(2));
        for (const auto& batch : refresh.startRound(t))
            refresh.takeReply(batch, FetchReply{replyFor(batch)}, t);
    }
    StoreOpening opening = BarStore::open(path);
    ASSERT_TRUE(opening.store);
    QuoteRefresh refresh(opening.store.get());
    refresh.loadStored(symbols(3));
    ASSERT_TRUE(refresh.quote("sh600001"));
    EXPECT_TRUE(refresh.quote("sh600001")->fromStore);
    EXPECT_EQ(refresh.quote("sh600001")->quote.price, 10.52);
    EXPECT_FALSE(refresh.quote("sh600002"));
    refresh.want(symbols(2));
    const auto batches = refresh.startRound(t + 100);
    refresh.takeReply(batches[0], FetchReply{{}, FetchFailure::NoConnection}, t + 100);
    EXPECT_EQ(refresh.failure(), FetchFailure::NoConnection);
    EXPECT_TRUE(refresh.quote("sh600001")->fromStore);
}

}  // namespace
}  // namespace zorvik
