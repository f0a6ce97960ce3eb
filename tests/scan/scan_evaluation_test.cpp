/*
 * Checks that the scan's evaluation of a security equals what the chart window shows for the same
 * bars. Each reply case is served two ways: windowEvaluation draws the planGPSJ plan from a canned
 * fetcher onto three recording surfaces and builds the ranked list from the table the view leaves,
 * while parsedBars parses the same text directly for evaluateSecurity. expectSameEvaluation then
 * compares every row, the order, the list lines and the votes. A second path sends the replies
 * through a temporary BarStore and ScanBarSource first, and a last test pins the labels of the ten
 * rows and the current price row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "barstore/bar_store.h"
#include "canned_market.h"
#include "chart/recording_surface.h"
#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "scan/rate_limiter.h"
#include "scan/scan_bar_source.h"
#include "scan/security_evaluation.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"
#include "views/plan_drawing.h"
#include "views/views.h"

namespace zorvik {
namespace {

using test::CannedFetcher;

// One security for both paths, so list text and clipboard text that name the security can match
// exactly.
const CurrentSecurity kSecurity{"000001", "sh000001", "上证指数"};

struct Replies {
    const char* name;
    std::string minutes30;
    std::string minutes60;
    std::string day;
};

// The saved service replies are stored as GB2312 bytes and are decoded to text before the parsers
// or the canned fetcher see them.
std::string fixtureText(const std::string& name) {
    return DecodeText(fixtureBytes(name), Charset::Gb2312);
}

// Replies of every shape the evaluation meets: the saved service replies,
// swinging series of full length, the shortest series with trends in the two
// newest rows or in the newest only, a young security and missing day bars.
std::vector<Replies> replyCases() {
    // The saved 30-minute reply is used twice: as the 30-minute series of the index case and as
    // the 60-minute series of the share case.
    const std::string minute30 = fixtureText("sina_minute_sh000001_30.txt");
    return {
        {"saved replies of an index", minute30, test::minuteReply(320, 3300),
         fixtureText("tencent_day_sh000001.txt")},
        {"saved replies of a share", test::minuteReply(320, 80), minute30,
         fixtureText("tencent_day_sh600519.txt")},
        {"swinging series", test::minuteReply(320, 10), test::minuteReply(320, 11), test::dayReply(320, 9)},
        {"147 bars", test::minuteReply(147, 10), test::minuteReply(147, 10.5), test::dayReply(147, 10)},
        {"146 bars", test::minuteReply(146, 10), test::minuteReply(146, 10.5), test::dayReply(146, 10)},
        {"a young security", test::minuteReply(100, 10), test::minuteReply(100, 10.5),
         test::dayReply(100, 10)},
        {"no day bars", test::minuteReply(320, 10), test::minuteReply(320, 10.5), ""},
    };
}

// Each period's reply is keyed by test::kMinutes30, test::kMinutes60 or test::kDay; the "no day
// bars" case keys an empty string to the day.
CannedFetcher fetcherFor(const Replies& replies) {
    return CannedFetcher({{test::kMinutes30, replies.minutes30},
                          {test::kMinutes60, replies.minutes60},
                          {test::kDay, replies.day}});
}

// What the window shows: the 30/60-minute/day view draws the three panels, then the evaluation
// window ranks the table the view left and counts the votes.
SecurityEvaluation windowEvaluation(const Replies& replies) {
    CannedFetcher fetcher = fetcherFor(replies);
    // One surface for each of the three panels; the test only reads the evaluation table, not what
    // is drawn.
    std::array<RecordingSurface, 3> surfaces{RecordingSurface(6855, 1455), RecordingSurface(6855, 1455),
                                             RecordingSurface(6855, 1455)};
    ChartSession session;
    session.security = kSecurity;
    // The lambda formats date labels as the year alone.
    test::showPlan(session, planGPSJ(), fetcher, {&surfaces[0], &surfaces[1], &surfaces[2]},
                   [](const DateTime& d) { return std::to_string(d.year); });
    SecurityEvaluation shown;
    // The table comes from session.results.evaluation, which showPlan must have filled, and is
    // then ordered with AXPX and turned into the list exactly as the evaluation window does.
    shown.table = *session.results.evaluation;
    shown.order = AXPX(shown.table);
    shown.list = evaluationList(shown.table, shown.order, session.security);
    return shown;
}

// Elements follow kScanPeriods: index 0 is 30-minute, 1 is 60-minute and 2 is day bars, the same
// order the store test fills by period.
ScanBars parsedBars(const Replies& replies) {
    return {parseMinuteBars(replies.minutes30), parseMinuteBars(replies.minutes60),
            parseDayBars(replies.day)};
}

// Rows 0 to 8 are the three series of the three periods and row 9 is the current price, so all ten
// rows and all ten list lines are compared.
void expectSameEvaluation(const SecurityEvaluation& scanned, const SecurityEvaluation& shown) {
    for (int r = 0; r < 10; ++r) {
        // Exact equality: the same operations on the same bars.
        EXPECT_EQ(scanned.table[r].value, shown.table[r].value) << "row " << r;
        EXPECT_EQ(scanned.table[r].direction, shown.table[r].direction) << "row " << r;
        EXPECT_EQ(scanned.table[r].label, shown.table[r].label) << "row " << r;
    }
    EXPECT_EQ(scanned.order, shown.order);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(scanned.list.lines[i].text, shown.list.lines[i].text) << "line " << i;
    EXPECT_EQ(scanned.list.bullCount, shown.list.bullCount);
    EXPECT_EQ(scanned.list.bearCount, shown.list.bearCount);
    EXPECT_EQ(scanned.list.clipboardText, shown.list.clipboardText);
}

// Every reply case is run, including 146 bars, 100 bars and no day bars, so the two paths must
// agree on short and missing series too.
TEST(SecurityEvaluation, EqualsWhatGpsjAndTheEvaluationWindowShowForTheSameBars) {
    for (const Replies& replies : replyCases()) {
        SCOPED_TRACE(replies.name);
        expectSameEvaluation(evaluateSecurity(parsedBars(replies), kSecurity), windowEvaluation(replies));
    }
}

TEST(SecurityEvaluation, BarsThatWentThroughTheStoreGiveTheSameEvaluation) {
    for (const Replies& replies : replyCases()) {
        SCOPED_TRACE(replies.name);
        if (replies.day.empty()) continue;  // nothing to store
        TempFolder folder;
        // The store lives in the test's own temporary folder, so each case starts from an empty
        // store.
        auto store = BarStore::open(folder.path() / "bars.db").store;
        ASSERT_TRUE(store);
        CannedFetcher fetcher = fetcherFor(replies);
        // A rate of a million starts per second lets the three downloads start with next to no
        // wait.
        RateLimiter limiter(1e6);
        const std::atomic<bool> stop{false};
        const UnixSeconds fridayEvening = 1796976000;  // 2026-12-11 16:00 in Shanghai
        // A fixed clock and a stop flag that never turns true make every load depend only on the
        // canned replies.
        ScanBarSource source(
            *store, ScanDownloads{fetcher, "http://sina", "http://qq", limiter},
            [=] { return fridayEvening; }, stop);
        ScanBars bars;
        for (std::size_t p = 0; p < 3; ++p) {
            PeriodLoad load = source.load(kSecurity.symbol, kScanPeriods[p]);
            ASSERT_EQ(load.status, PeriodLoad::Status::Loaded) << load.failure;
            bars[p] = std::move(load.bars);
        }
        // One fetch per period: the store test expects exactly three requested URLs.
        EXPECT_EQ(fetcher.urls().size(), 3u);
        expectSameEvaluation(evaluateSecurity(bars, kSecurity), windowEvaluation(replies));
    }
}

TEST(SecurityEvaluation, FillsTheTableAsTheThreePanelsAndTheCurrentPrice) {
    // Case 2 is the swinging series of 320 bars, long enough for every row to hold a value.
    const ScanBars bars = parsedBars(replyCases()[2]);
    const EvaluationTable table = scanEvaluationTable(bars);
    const char* labels[10] = {"30分钟 主趋势", "30分钟 次趋势", "30分钟 MA60", "60分钟 主趋势",
                              "60分钟 次趋势", "60分钟 MA60",   "日线 主趋势", "日线 次趋势",
                              "日线 MA60",     "现价"};
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(table[r].label, labels[r]) << r;
        ASSERT_TRUE(table[r].value.has_value()) << r;
    }
    // The current price is the close of the newest day bar, and its direction is always 0.
    EXPECT_EQ(*table[9].value, *bars[2].rows.back().close);
    EXPECT_EQ(*table[9].direction, 0);
}

}  // namespace
}  // namespace zorvik
