/*
 * Tests ScanBarSource, which hands a scan the bars of one symbol and period. It reads them from
 * the store, downloads them when the stored bars are older than the latest session, or reports a
 * failure or a stop. It also tests scanSecurity, which loads three periods per security and gives
 * an evaluation, or an error and a reason worded for the window. The fixture pairs a fresh
 * BarStore with a CannedFetcher that answers each period's URL fragment with 320 bars. Tests move
 * the fixture's clock and stop flag between loads to choose between store, download and stop.
 */
#include "scan/scan_bar_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

#include "barstore/bar_store.h"
#include "canned_market.h"
#include "scan/rate_limiter.h"
#include "scan/scan_security.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

using test::CannedFetcher;

// Friday 2026-12-11 16:00 China Standard Time: after that day's close.
constexpr UnixSeconds kFridayEvening = 1796976000;
// Monday 2026-12-14 12:00 China Standard Time: the morning session has closed since.
constexpr UnixSeconds kMondayNoon = 1797220800;

// The first scan period is the 30-minute one: its failures say 30m and its bars are stored as
// Minutes30.
const ScanPeriod& kThirty = kScanPeriods[0];

struct BarSourceFixture : ::testing::Test {
    TempFolder folder;
    // Each test opens the store in its own temporary folder, so it starts with nothing stored.
    std::unique_ptr<BarStore> store = BarStore::open(folder.path() / "bars.db").store;
    CannedFetcher fetcher{{{test::kMinutes30, test::minuteReply(320, 10)},
                           {test::kMinutes60, test::minuteReply(320, 11)},
                           {test::kDay, test::dayReply(320, 12)}}};
    RateLimiter limiter{1e6};
    std::atomic<bool> stop{false};
    // The sources read now through a lambda at each load, so changing it between calls moves their
    // clock without rebuilding them.
    UnixSeconds now = kFridayEvening;

    ScanBarSource online() {
        return ScanBarSource(
            *store, ScanDownloads{fetcher, "http://sina", "http://qq", limiter}, [this] { return now; },
            stop);
    }
    // Passing nullopt instead of ScanDownloads gives a source that can only read the store.
    ScanBarSource offline() {
        return ScanBarSource(
            *store, std::nullopt, [this] { return now; }, stop);
    }
    // Reads back from the store what a load left there, independent of what the load returned.
    std::size_t storedBars(BarPeriod period) { return store->exportBars("sh600000", period)->rows.size(); }
};

// The first load downloads and stores 320 bars. The second, still Friday evening, finds them
// current and fetches nothing. By Monday noon a session has closed since they were stored, so a
// third load downloads again.
TEST_F(BarSourceFixture, DownloadsOnlyWhenTheStoredBarsAreOlderThanTheLatestSession) {
    ScanBarSource source = online();
    PeriodLoad first = source.load("sh600000", kThirty);
    ASSERT_EQ(first.status, PeriodLoad::Status::Loaded) << first.failure;
    EXPECT_EQ(first.bars.rows.size(), 320u);
    EXPECT_EQ(fetcher.urls().size(), 1u);

    // Refreshed after the last close: the store answers.
    PeriodLoad again = source.load("sh600000", kThirty);
    EXPECT_EQ(again.status, PeriodLoad::Status::Loaded);
    EXPECT_EQ(again.bars.rows.size(), 320u);
    EXPECT_EQ(fetcher.urls().size(), 1u);

    now = kMondayNoon;
    EXPECT_EQ(source.load("sh600000", kThirty).status, PeriodLoad::Status::Loaded);
    EXPECT_EQ(fetcher.urls().size(), 2u);
}

TEST_F(BarSourceFixture, RefreshAllDownloadsBarsThatAreNotDue) {
    ScanBarSource source = online();
    ASSERT_EQ(source.load("sh600000", kThirty).status, PeriodLoad::Status::Loaded);
    // The extra true in ScanDownloads makes the load download even though the stored bars are
    // current, hence a second URL.
    ScanBarSource always(
        *store, ScanDownloads{fetcher, "http://sina", "http://qq", limiter, true}, [this] { return now; },
        stop);
    EXPECT_EQ(always.load("sh600000", kThirty).status, PeriodLoad::Status::Loaded);
    EXPECT_EQ(fetcher.urls().size(), 2u);
}

TEST_F(BarSourceFixture, AFailedRefreshIsAnErrorAndKeepsEveryStoredBar) {
    ScanBarSource source = online();
    ASSERT_EQ(source.load("sh600000", kThirty).status, PeriodLoad::Status::Loaded);
    now = kMondayNoon;
    // Empty text is a failed download. null and an HTML page both give no bars. A bar with an
    // empty date cannot be stored. In every case the 320 bars stored before are kept.
    const struct {
        const char* reply;
        const char* failure;
    } faults[] = {
        {"", "the 30m download failed"},
        {"null", "the service sent no 30m bars"},
        {"<html>404</html>", "the service sent no 30m bars"},
        // A bar without a date cannot be stored.
        {R"([{"day":"","open":"1","high":"1","low":"1","close":"1","volume":"1"}])",
         "the 30m reply could not be read"},
    };
    // now stays Monday noon, so each load is due and each fault reply is actually fetched.
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.reply);
        fetcher.setReply(test::kMinutes30, fault.reply);
        PeriodLoad load = source.load("sh600000", kThirty);
        EXPECT_EQ(load.status, PeriodLoad::Status::Failed);
        EXPECT_EQ(load.failure, fault.failure);
        EXPECT_EQ(storedBars(BarPeriod::Minutes30), 320u);
    }
}

// Offline with an empty store fails with a reason. Once online has stored bars, offline answers
// from the store even when a refresh is due, and asks for no URL.
TEST_F(BarSourceFixture, OfflineReadsTheStoreAndNeverDownloads) {
    ScanBarSource source = offline();
    PeriodLoad empty = source.load("sh600000", kThirty);
    EXPECT_EQ(empty.status, PeriodLoad::Status::Failed);
    EXPECT_EQ(empty.failure, "no stored 30m bars");

    ASSERT_EQ(online().load("sh600000", kThirty).status, PeriodLoad::Status::Loaded);
    // The URL list is cleared here, so the empty check below covers only the offline load.
    fetcher.forgetUrls();
    now = kMondayNoon;  // due for a refresh, but offline
    PeriodLoad stored = source.load("sh600000", kThirty);
    EXPECT_EQ(stored.status, PeriodLoad::Status::Loaded);
    EXPECT_EQ(stored.bars.rows.size(), 320u);
    EXPECT_TRUE(fetcher.urls().empty());
}

// With stop set before the load, the load is Stopped and nothing is fetched. scanSecurity then
// returns no result at all rather than a result carrying an error.
TEST_F(BarSourceFixture, AStoppedScanStartsNoDownload) {
    stop = true;
    ScanBarSource source = online();
    EXPECT_EQ(source.load("sh600000", kThirty).status, PeriodLoad::Status::Stopped);
    EXPECT_TRUE(fetcher.urls().empty());
    EXPECT_FALSE(scanSecurity(source, {"sh600000", "600000", "浦发银行"}).has_value());
}

// Answers a download that can be cut as if the cut came while it ran (the
// window closing): `closing` is set and nothing comes. One that cannot be
// cut runs to its end with the canned reply.
class CutWhileRunning final : public Fetcher {
public:
    CutWhileRunning(Fetcher& replies, std::atomic<bool>& closing) : m_replies(replies), m_closing(closing) {}
    std::string FetchText(const std::string& url, Charset charset) override {
        return m_replies.FetchText(url, charset);
    }
    using Fetcher::fetch;
    // Only the cancellable overload is overridden to cut. A fetch made without a cancel flag goes
    // through FetchText and gets the canned reply.
    FetchReply fetch(const std::string&, Charset, const std::atomic<bool>&) override {
        m_closing = true;
        return FetchReply{{}, FetchFailure::NoConnection};
    }

private:
    Fetcher& m_replies;
    std::atomic<bool>& m_closing;
};

// The window source hands &stop to ScanDownloads. The cut download sets stop, so the load reports
// Stopped instead of Failed, and no bar is stored.
TEST_F(BarSourceFixture, ADownloadCutByTheCancelFlagIsAStopAndStoresNothing) {
    CutWhileRunning cutting(fetcher, stop);
    // The window passes its stop flag to cut downloads; the command line none.
    ScanBarSource window(
        *store, ScanDownloads{cutting, "http://sina", "http://qq", limiter, false, true, &stop},
        [this] { return now; }, stop);
    EXPECT_EQ(window.load("sh600000", kThirty).status, PeriodLoad::Status::Stopped);
    EXPECT_EQ(storedBars(BarPeriod::Minutes30), 0u);

    // stop must be cleared, since the cut left it set and the next source shares it.
    stop = false;
    ScanBarSource commandLine(
        *store, ScanDownloads{cutting, "http://sina", "http://qq", limiter}, [this] { return now; }, stop);
    const PeriodLoad load = commandLine.load("sh600000", kThirty);
    EXPECT_EQ(load.status, PeriodLoad::Status::Loaded) << load.failure;
    EXPECT_EQ(storedBars(BarPeriod::Minutes30), 320u);
}

// A good scan's clipboard text starts with name, code and the multi-period label.
TEST_F(BarSourceFixture, ScanSecurityGivesAnEvaluationOrSaysWhyNot) {
    ScanBarSource source = online();
    std::optional<ScanResult> good = scanSecurity(source, {"sh600000", "600000", "浦发银行"});
    ASSERT_TRUE(good);
    ASSERT_TRUE(good->evaluation) << good->error;
    EXPECT_EQ(good->error, "");
    EXPECT_EQ(good->evaluation->list.clipboardText.rfind("浦发银行600000 多周期", 0), 0u);

    struct Case {
        const char* symbol;
        std::map<std::string, std::string> replies;
        const char* error;
        std::size_t downloads;
    };
    // Symbols without a market prefix, or with a letter in the code, are rejected before any
    // download. A short or failed period still leaves all three periods fetched. Failures are
    // joined with "; " in the order 30m, 60m, day.
    const Case cases[] = {
        {"600000", {}, "unknown symbol", 0},
        {"sh60000a", {}, "unknown symbol", 0},
        {"sh688999",
         {{test::kMinutes30, test::minuteReply(320, 10)},
          {test::kMinutes60, test::minuteReply(100, 10)},
          {test::kDay, test::dayReply(145, 10)}},
         "fewer than 147 60m bars (100)",
         3},
        // A failed period does not keep the others from being downloaded and stored.
        {"sz000002",
         {{test::kMinutes30, test::minuteReply(320, 10)}, {test::kDay, test::dayReply(320, 10)}},
         "the 60m download failed",
         3},
        {"sz000003", {}, "the 30m download failed; the 60m download failed; the day download failed", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Each case gets its own fetcher, so URL counts are per case, while the store is shared
        // across cases.
        CannedFetcher caseFetcher(c.replies);
        ScanBarSource caseSource(
            *store, ScanDownloads{caseFetcher, "http://sina", "http://qq", limiter}, [this] { return now; },
            stop);
        std::optional<ScanResult> result = scanSecurity(caseSource, {c.symbol, "", ""});
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->evaluation);
        EXPECT_EQ(result->error, c.error);
        EXPECT_EQ(caseFetcher.urls().size(), c.downloads);
    }
    // The day bars of sz000002 were stored even though its 60m download failed.
    EXPECT_EQ(store->exportBars("sz000002", BarPeriod::Day)->rows.size(), 320u);
}

// A full disk, reproduced by a limit on the store's pages: the scan still
// evaluates the downloaded bars and counts every series the store refused.
TEST(ScanOnAFullDisk, EvaluatesTheRepliesAndCountsTheSeriesNotStored) {
    TempFolder folder;
    BarStoreOptions options;
    // A page limit on the store makes writes fail partway through the 40 securities, standing for
    // a full disk.
    options.maxPages = 15;
    std::unique_ptr<BarStore> store = BarStore::open(folder.path() / "bars.db", options).store;
    ASSERT_TRUE(store);
    CannedFetcher fetcher{{{test::kMinutes30, test::minuteReply(320, 10)},
                           {test::kMinutes60, test::minuteReply(320, 11)},
                           {test::kDay, test::dayReply(320, 12)}}};
    RateLimiter limiter{1e6};
    const std::atomic<bool> stop{false};
    ScanBarSource source(
        *store, ScanDownloads{fetcher, "http://sina", "http://qq", limiter}, [] { return kFridayEvening; },
        stop);
    constexpr int kSecurities = 40;
    std::vector<ScanResult> results;
    for (int i = 0; i < kSecurities; ++i) {
        const std::string symbol = "sh60" + std::to_string(1000 + i);
        std::optional<ScanResult> result = scanSecurity(source, {symbol, symbol.substr(2), ""});
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->evaluation) << symbol << ": " << result->error;
        results.push_back(std::move(*result));
    }
    const std::size_t storedSeries = store->summary()->size();
    int notStored = 0;
    for (const ScanResult& result : results) notStored += result.seriesNotStored;
    ASSERT_GT(notStored, 0) << "every series fitted in the limit";
    // The store's summary counts the stored series. Together with the counted refusals it must
    // make exactly 3 per security, so no series is lost or counted twice.
    EXPECT_EQ(static_cast<std::size_t>(notStored) + storedSeries, std::size_t{3 * kSecurities});
    EXPECT_EQ(notStoredNote(results), std::to_string(notStored) +
                                          " downloaded series could not be stored (is the disk full?); they "
                                          "are evaluated, and the next scan downloads them again");
}

TEST(NotStoredNote, SumsTheSeriesOfEveryResultAndSaysNothingWhenAllWereStored) {
    const auto resultWith = [](int notStored) {
        ScanResult result = failedScan({"sh600000", "600000", ""}, "unknown symbol", "代码无效");
        result.seriesNotStored = notStored;
        return result;
    };
    EXPECT_EQ(notStoredNote({}), std::nullopt);
    // Sums seriesNotStored across results, here 3 + 0 + 2 = 5, and gives nothing when the sum is
    // 0, including for an empty list.
    EXPECT_EQ(notStoredNote({resultWith(0), resultWith(0)}), std::nullopt);
    const std::optional<std::string> note = notStoredNote({resultWith(3), resultWith(0), resultWith(2)});
    ASSERT_TRUE(note);
    EXPECT_EQ(note->rfind("5 downloaded series could not be stored", 0), 0u) << *note;
}

// The window's scans: a failed due refresh evaluates the stored bars and says
// the row is offline, with when they were last refreshed; where nothing is
// stored the row says why per period, in the window's words.
TEST_F(BarSourceFixture, TheWindowKeepsRowsEvaluatedFromStoredBarsWhenTheNetworkFails) {
    const ScanTarget target{"sh600000", "600000", "浦发银行"};
    ScanBarSource first = online();
    ASSERT_TRUE(scanSecurity(first, target)->evaluation);  // stored on Friday evening
    // setFailure drops each period's canned reply and sets a different failure reason, so the
    // per-period reasons can be told apart below.
    fetcher.setFailure(test::kMinutes30, FetchFailure::NoConnection);
    fetcher.setFailure(test::kMinutes60, FetchFailure::TimedOut);
    fetcher.setFailure(test::kDay, FetchFailure::Unreadable);
    now = kMondayNoon;  // due for a refresh
    const auto windowSource = [this] {
        ScanDownloads downloads{fetcher, "http://sina", "http://qq", limiter};
        // storedWhenOffline is what lets a failed refresh fall back to stored bars. online()
        // leaves it off, so the command-line case gets no evaluation even though bars are stored.
        downloads.storedWhenOffline = true;
        return ScanBarSource(
            *store, downloads, [this] { return now; }, stop);
    };

    struct Case {
        const char* name;
        const char* symbol;
        bool storedWhenOffline;
        bool evaluated;
        bool offline;
        std::optional<UnixSeconds> asOf;
        const char* reason;
    };
    // Only the window with stored bars evaluates: it is marked offline, as of Friday evening, with
    // no reason. sh600001 was never stored, so it gets the per-period reasons instead.
    const Case cases[] = {
        {"window, stored bars", "sh600000", true, true, true, kFridayEvening, ""},
        {"window, nothing stored", "sh600001", true, false, false, std::nullopt,
         "30分钟 无法连接；60分钟 超时；日线 数据无法读取"},
        {"command line, stored bars", "sh600000", false, false, false, std::nullopt,
         "30分钟 无法连接；60分钟 超时；日线 数据无法读取"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanBarSource source = c.storedWhenOffline ? windowSource() : online();
        std::optional<ScanResult> result = scanSecurity(source, {c.symbol, "", ""});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->evaluation.has_value(), c.evaluated) << result->error;
        EXPECT_EQ(result->offline, c.offline);
        EXPECT_EQ(result->asOf, c.asOf);
        EXPECT_EQ(result->reason, c.reason);
    }
    // The failed refreshes left the stored 30m bars untouched.
    EXPECT_EQ(storedBars(BarPeriod::Minutes30), 320u);
}

TEST_F(BarSourceFixture, RowsSayWhenTheirStoredBarsAreAsOfAndTheDayChange) {
    ScanBarSource source = online();
    std::optional<ScanResult> fresh = scanSecurity(source, {"sh600000", "600000", ""});
    ASSERT_TRUE(fresh && fresh->evaluation);
    // asOf is set only when some period was read from the store; a full download leaves it empty.
    EXPECT_EQ(fresh->asOf, std::nullopt);  // every period downloaded now
    EXPECT_FALSE(fresh->offline);
    // The canned day reply's last two closes, from its own formula (bars 318, 319).
    const auto close = [](int i) {
        return 12 * (1 + 0.08 * std::sin(i * 0.07 + 1) + 0.03 * std::cos(i * 0.31)) + i * 0.002;
    };
    // Rounding to three places matches the %.3f in dayReply, so the expected ratio uses the closes
    // as the reader parsed them.
    const double last = std::round(close(319) * 1000) / 1000, before = std::round(close(318) * 1000) / 1000;
    ASSERT_TRUE(fresh->dayChange);
    EXPECT_NEAR(*fresh->dayChange, last / before - 1, 1e-9);

    ScanBarSource stored = offline();
    now += 30;
    std::optional<ScanResult> read = scanSecurity(stored, {"sh600000", "600000", ""});
    ASSERT_TRUE(read && read->evaluation);
    // Read offline 30 s later, the row is as of Friday evening, but it is not marked offline,
    // because no download was tried and failed.
    EXPECT_EQ(read->asOf, kFridayEvening);
    EXPECT_FALSE(read->offline);
}

TEST(ScanReasons, SayTheShortPeriodAndTheUnknownSymbolInTheWindowsWords) {
    TempFolder folder;
    std::unique_ptr<BarStore> store = BarStore::open(folder.path() / "bars.db").store;
    CannedFetcher fetcher{{{test::kMinutes30, test::minuteReply(320, 10)},
                           {test::kMinutes60, test::minuteReply(320, 11)},
                           {test::kDay, test::dayReply(146, 12)}}};
    RateLimiter limiter{1e6};
    const std::atomic<bool> stop{false};
    ScanBarSource source(
        *store, ScanDownloads{fetcher, "http://sina", "http://qq", limiter}, [] { return kFridayEvening; },
        stop);
    // 146 day bars are one short of 147, so the reason names the day period and the minimum.
    // sh60000 has only five digits and reads as an invalid code.
    EXPECT_EQ(scanSecurity(source, {"sh600000", "", ""})->reason, "日线 数据不足 147 根");
    EXPECT_EQ(scanSecurity(source, {"sh60000", "", ""})->reason, "代码无效");
}

}  // namespace
}  // namespace zorvik
