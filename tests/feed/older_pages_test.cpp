#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "barstore/bar_store.h"
#include "barstore/store_test_support.h"
#include "feed/older_page_download.h"
#include "feed/series_feed.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace older_pages {

const SeriesKey kDay{"sh600000", BarPeriod::Day};
const SeriesKey kWeek{"sh600000", BarPeriod::Week};
const SeriesKey k30{"sh600000", BarPeriod::Minutes30};

// dayDate(400): the oldest stored bar of the store every case starts from.
const DateTime kOldestStored{2025, 2, 4};
const DateTime kYearBefore{2024, 2, 5};

constexpr UnixSeconds kNow = 1797177600;

class OlderPagesTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::unique_ptr<BarStore> m_store = openStore(m_folder.path() / "bars.db");
    SeriesFeed m_feed{m_store.get()};

    // The day series of days 400..699 stored by a refresh and shown, as a
    // window draws it before a panel nears its oldest bar.
    void SetUp() override {
        m_feed.showView({kDay});
        m_feed.refreshView(kNow, true);
        ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
        m_feed.takeReply(kDay, dayBars(400, 300), FetchFailure::None, kNow);
        ASSERT_EQ(m_feed.bars(kDay).rows.size(), 300u);
    }

    // Asks for older bars and takes the one page request that gives.
    std::vector<OlderPageRequest> ask(const SeriesKey& series = kDay, UnixSeconds at = kNow) {
        m_feed.askOlder(series, at);
        return m_feed.takeOlderPages();
    }

    BarTable stored() { return m_store->exportBars(kDay.symbol, kDay.period).value_or(BarTable{}); }
};

TEST_F(OlderPagesTest, APageIsAskedForTheYearEndingAtTheOldestStoredBar) {
    const std::vector<OlderPageRequest> pages = ask();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].series, kDay);
    EXPECT_EQ(pages[0].range.start, kYearBefore);
    EXPECT_EQ(pages[0].range.end, kOldestStored);
    EXPECT_TRUE(m_feed.pagingOlder(kDay));
    // One page at a time.
    EXPECT_TRUE(ask().empty());
    // Minute bars have no older pages at the service.
    EXPECT_TRUE(ask(k30).empty());
}

void expectRange(const std::vector<OlderPageRequest>& pages, std::optional<OlderPageRange> expected,
                 const std::string& label) {
    if (!expected) {
        EXPECT_TRUE(pages.empty()) << label;
        return;
    }
    ASSERT_EQ(pages.size(), 1u) << label;
    EXPECT_EQ(pages[0].range.start, expected->start) << label;
    EXPECT_EQ(pages[0].range.end, expected->end) << label;
}

const OlderPageRange kBackTo1990{{1990, 1, 1}, kOldestStored};

// Each scripted page, taken after the first request: what became of the
// store, of the window's bars and of the paging.
TEST_F(OlderPagesTest, EachPageIsMergedOrAskedAgainAsTheMergeRulesSay) {
    struct Case {
        const char* name;
        BarTable page;
        FetchFailure failure;
        bool changed;                        // the bars drawn changed
        BarTable expected;                   // the stored series after the page
        bool newestQueued;                   // a download of the newest bars was queued to re-base the series
        std::optional<OlderPageRange> next;  // the page asked for next, at once
        std::optional<FetchFailure> noted;   // the failure said while the page waits to be asked again
    };
    const Case cases[] = {
        {"joint equal: the older bars are added and the next page is asked for", dayBars(150, 251),
         FetchFailure::None, true, dayBars(150, 550), false, OlderPageRange{{2023, 5, 31}, {2024, 5, 30}},
         std::nullopt},
        {"an empty year may lie in a suspension: the page back to 1990 follows", BarTable{},
         FetchFailure::None, false, dayBars(400, 300), false, kBackTo1990, std::nullopt},
        {"a year with the joint bar alone: the page back to 1990 follows", dayBars(400, 1),
         FetchFailure::None, false, dayBars(400, 300), false, kBackTo1990, std::nullopt},
        {"joint re-based: the newest bars are downloaded again", dayBars(150, 251, 20.0), FetchFailure::None,
         false, dayBars(400, 300), true, std::nullopt, std::nullopt},
        {"a page past the oldest stored bar is a failure of the service", dayBars(150, 260),
         FetchFailure::None, false, dayBars(400, 300), false, std::nullopt, FetchFailure::Unreadable},
        {"a page without the joint is a failure, not a re-basing", dayBars(100, 250), FetchFailure::None,
         false, dayBars(400, 300), false, std::nullopt, FetchFailure::Unreadable},
        {"a failed download", BarTable{}, FetchFailure::TimedOut, false, dayBars(400, 300), false,
         std::nullopt, FetchFailure::TimedOut},
        {"an unreadable answer", BarTable{}, FetchFailure::Unreadable, false, dayBars(400, 300), false,
         std::nullopt, FetchFailure::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        m_store = openStore(folder.path() / "bars.db");
        m_feed = SeriesFeed(m_store.get());
        SetUp();
        ASSERT_EQ(ask().size(), 1u);

        const ReplyEffect effect = m_feed.takeOlderPage(kDay, c.page, c.failure, kNow);
        EXPECT_TRUE(effect.onScreen);
        EXPECT_EQ(effect.changed, c.changed);
        expectSameCells(stored(), c.expected, c.name);
        EXPECT_EQ(m_feed.bars(kDay).rows.size(), c.expected.rows.size());
        EXPECT_EQ(m_feed.takeDownloads(),
                  c.newestQueued ? std::vector<SeriesKey>{kDay} : std::vector<SeriesKey>{});
        EXPECT_EQ(m_feed.olderFailure(kDay), c.noted);
        expectRange(ask(), c.next, c.name);
        EXPECT_EQ(m_store->reachesSeriesStart(kDay.symbol, kDay.period), false);
    }
}

// A failed page is asked again once its pause is over, by the clock or by a
// panel near the oldest bar; the pause grows with each failure in a row.
TEST_F(OlderPagesTest, AFailedPageIsAskedAgainAfterAPauseThatGrows) {
    ASSERT_EQ(ask().size(), 1u);
    const struct {
        FetchFailure failure;
        UnixSeconds pause;
    } failures[] = {{FetchFailure::TimedOut, 5},
                    {FetchFailure::NoConnection, 30},
                    {FetchFailure::Unreadable, 120},
                    {FetchFailure::TimedOut, 120}};
    UnixSeconds at = kNow;
    for (const auto& f : failures) {
        SCOPED_TRACE(f.pause);
        m_feed.takeOlderPage(kDay, BarTable{}, f.failure, at);
        EXPECT_FALSE(m_feed.pagingOlder(kDay));
        EXPECT_EQ(m_feed.olderFailure(kDay), f.failure);
        EXPECT_TRUE(ask(kDay, at + f.pause - 1).empty());
        EXPECT_FALSE(m_feed.retryOlderPages(at + f.pause - 1));
        EXPECT_TRUE(m_feed.retryOlderPages(at + f.pause));
        EXPECT_TRUE(m_feed.pagingOlder(kDay));
        EXPECT_EQ(m_feed.olderFailure(kDay), f.failure) << "said until a page succeeds";
        expectRange(m_feed.takeOlderPages(), OlderPageRange{kYearBefore, kOldestStored}, "asked again");
        at += f.pause;
    }
    // A page that joins ends the failures; the next failure pauses briefly again.
    m_feed.takeOlderPage(kDay, dayBars(150, 251), FetchFailure::None, at);
    EXPECT_EQ(m_feed.olderFailure(kDay), std::nullopt);
    m_feed.bars(kDay);
    ASSERT_EQ(ask(kDay, at).size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::TimedOut, at);
    // A panel near the oldest bar asks once the pause is over, without the clock's retry.
    expectRange(ask(kDay, at + 5), OlderPageRange{{2023, 5, 31}, {2024, 5, 30}}, "asked by a panel");
    // The retry is for the view on screen.
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::TimedOut, at + 5);
    m_feed.showView({kWeek});
    EXPECT_FALSE(m_feed.retryOlderPages(at + 3600));
}

// Only a page back to the market's first year with nothing older marks the
// start; a page of a year inside a longer suspension does not.
TEST_F(OlderPagesTest, AnEmptyYearIsAskedBackTo1990BeforeItIsTheStart) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    expectRange(m_feed.takeOlderPages(), kBackTo1990, "back to 1990");
    // Traded again after two years of suspension: the bars before it join.
    const BarTable beforeSuspension = dayBars(-900, 100, 300.0);
    EXPECT_TRUE(
        m_feed.takeOlderPage(kDay, joined(beforeSuspension, dayBars(400, 1)), FetchFailure::None, kNow)
            .changed);
    expectSameCells(stored(), joined(beforeSuspension, dayBars(400, 300)), "joined across the suspension");
    EXPECT_EQ(m_store->reachesSeriesStart(kDay.symbol, kDay.period), false);

    // From the new oldest bar: a year again, then back to 1990, then the start.
    m_feed.bars(kDay);
    expectRange(ask(), OlderPageRange{{2020, 7, 16}, {2021, 7, 15}}, "a year before dayDate(-900)");
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    expectRange(m_feed.takeOlderPages(), OlderPageRange{{1990, 1, 1}, {2021, 7, 15}}, "back to 1990 again");
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    EXPECT_EQ(m_store->reachesSeriesStart(kDay.symbol, kDay.period), true);
    EXPECT_TRUE(ask().empty());
}

// A re-based joint: the newest reply re-bases the stored series, then the
// next page joins it; a page that still does not join ends the paging.
TEST_F(OlderPagesTest, ARebasedJointIsRebasedFirstThenPagedAgain) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(150, 251, 20.0), FetchFailure::None, kNow);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    // No page while the newest bars are on their way.
    EXPECT_TRUE(ask().empty());
    m_feed.takeReply(kDay, dayBars(400, 300, 20.0), FetchFailure::None, kNow + 60);
    expectSameCells(stored(), dayBars(400, 300, 20.0), "re-based");

    m_feed.bars(kDay);
    const std::vector<OlderPageRequest> again = ask();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].range.end, kOldestStored);
    EXPECT_TRUE(m_feed.takeOlderPage(kDay, dayBars(150, 251, 20.0), FetchFailure::None, kNow).changed);
    expectSameCells(stored(), dayBars(150, 550, 20.0), "joined after the re-basing");

    // The prices change again, and after one more re-basing the page still
    // does not join: paging stops instead of going round.
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(0, 151, 30.0), FetchFailure::None, kNow);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    m_feed.takeReply(kDay, dayBars(400, 300, 30.0), FetchFailure::None, kNow + 120);
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(150, 251, 40.0), FetchFailure::None, kNow);
    EXPECT_TRUE(m_feed.takeDownloads().empty());
    EXPECT_TRUE(ask().empty());
}

// A re-based joint while a refresh of the series is on its way waits for
// that refresh, which re-bases the stored series, and pages on after it.
TEST_F(OlderPagesTest, ARebasedJointWaitsForTheRefreshOnItsWay) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.refreshView(kNow + 60, true);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    m_feed.takeOlderPage(kDay, dayBars(150, 251, 20.0), FetchFailure::None, kNow + 61);
    EXPECT_TRUE(m_feed.takeDownloads().empty()) << "no second download of the newest bars";
    EXPECT_EQ(m_feed.olderFailure(kDay), std::nullopt);
    m_feed.takeReply(kDay, dayBars(400, 300, 20.0), FetchFailure::None, kNow + 60);
    m_feed.bars(kDay);
    expectRange(ask(kDay, kNow + 62), OlderPageRange{kYearBefore, kOldestStored}, "paged on");
    EXPECT_TRUE(m_feed.takeOlderPage(kDay, dayBars(150, 251, 20.0), FetchFailure::None, kNow + 62).changed);
    expectSameCells(stored(), dayBars(150, 550, 20.0), "joined after the refresh");
}

// A re-basing long after the last one is followed again: the mark of the
// last one goes once a page's joint is found equal, not only once one joins.
TEST_F(OlderPagesTest, AReBasingAfterTheStartWasFoundIsFollowedAgain) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(150, 251), FetchFailure::None, kNow);
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(0, 151, 20.0), FetchFailure::None, kNow);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    m_feed.takeReply(kDay, dayBars(400, 300, 20.0), FetchFailure::None, kNow + 60);
    expectSameCells(stored(), dayBars(400, 300, 20.0), "re-based, the older bars gone");
    // Nothing older than the re-based oldest bar: the start.
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    ASSERT_EQ(m_feed.takeOlderPages().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    ASSERT_EQ(m_store->reachesSeriesStart(kDay.symbol, kDay.period), true);

    // A later re-basing drops the stored bars before the newest reply's.
    m_feed.showView({kDay});
    m_feed.refreshView(kNow + 3600, true);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    m_feed.takeReply(kDay, dayBars(450, 250, 30.0), FetchFailure::None, kNow + 3600);
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(300, 151, 40.0), FetchFailure::None, kNow + 3601);
    EXPECT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay}) << "re-based again";
}

TEST_F(OlderPagesTest, TheSeriesStartStoredOrAViewShownAgainDecideWhetherToAsk) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    ASSERT_EQ(m_feed.takeOlderPages().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None, kNow);
    EXPECT_TRUE(ask().empty());
    // Never once the store holds its start, even with the view shown again.
    m_feed.showView({kDay});
    EXPECT_TRUE(ask().empty());
    // Nothing stored of a series: nothing to page from.
    EXPECT_TRUE(ask(kWeek).empty());
}

// Replies the day-bar service could give to the older-page request.
class ScriptedService final : public Fetcher {
public:
    explicit ScriptedService(std::string reply) : m_reply(std::move(reply)) {}
    std::string FetchText(const std::string& url, Charset) override {
        urls.push_back(url);
        return m_reply;
    }
    std::vector<std::string> urls;

private:
    std::string m_reply;
};

TEST(OlderPageDownload, TheRangeIsAskedForAndTheAnswerRead) {
    struct Case {
        const char* name;
        std::string reply;
        FetchFailure failure;
        std::vector<DateTime> dates;
    };
    const Case cases[] = {
        {"two bars",
         R"(kline_dayqfq={"code":0,"msg":"","data":{"sh600000":{"qfqday":[)"
         R"(["2025-02-03","10.00","10.50","10.80","9.90","1000"],)"
         R"(["2025-02-04","10.50","10.60","10.90","10.40","1200"]]}}})",
         FetchFailure::None,
         {{2025, 2, 3}, {2025, 2, 4}}},
        {"the service has none in the range",
         R"(kline_dayqfq={"code":0,"msg":"","data":{"sh600000":{"qfqday":[]}}})",
         FetchFailure::None,
         {}},
        {"an error reply with an empty list",
         R"(kline_dayqfq={"code":-1,"data":[]})",
         FetchFailure::Unreadable,
         {}},
        {"an error page", "<html>404</html>", FetchFailure::Unreadable, {}},
        {"nothing at all", "", FetchFailure::Unreadable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedService service(c.reply);
        const std::atomic<bool> cancel{false};
        const OlderPageReply reply = downloadOlderPage(kDay, OlderPageRange{kYearBefore, kOldestStored},
                                                       service, "http://127.0.0.1:9", cancel);
        ASSERT_EQ(service.urls.size(), 1u);
        EXPECT_EQ(service.urls[0],
                  "http://127.0.0.1:9/ifzqgtimg/appstock/app/newfqkline/get?_var=kline_dayqfq"
                  "&param=sh600000,day,2024-02-05,2025-02-04,320,qfq");
        EXPECT_EQ(reply.series, kDay);
        EXPECT_EQ(reply.failure, c.failure);
        std::vector<DateTime> dates;
        for (const Bar& bar : reply.page.rows) dates.push_back(bar.date.value_or(DateTime{}));
        EXPECT_EQ(dates, c.dates);
    }
    // Closing: the download ends at once.
    ScriptedService service("unused");
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(downloadOlderPage(kDay, OlderPageRange{kYearBefore, kOldestStored}, service, "http://x", cancel)
                  .failure,
              FetchFailure::NoConnection);
    EXPECT_TRUE(service.urls.empty());
}

}  // namespace older_pages
}  // namespace zorvik
