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
    std::vector<OlderPageRequest> ask(const SeriesKey& series = kDay) {
        m_feed.askOlder(series);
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

// Each scripted page, taken after the first request: what became of the
// store, of the window's bars and of the paging.
TEST_F(OlderPagesTest, EachPageIsMergedOrEndsThePagingAsTheMergeRulesSay) {
    struct Case {
        const char* name;
        BarTable page;
        FetchFailure failure;
        bool changed;       // the bars drawn changed
        BarTable expected;  // the stored series after the page
        bool newestQueued;  // a download of the newest bars was queued to re-base the series
        bool asksAgain;     // a next askOlder gives a page request
    };
    const Case cases[] = {
        {"joint equal: the older bars are added and the next page is asked for", dayBars(150, 251),
         FetchFailure::None, true, dayBars(150, 550), false, true},
        {"a page overlapping the stored bars adds only the older ones", dayBars(150, 260), FetchFailure::None,
         true, dayBars(150, 550), false, true},
        {"an empty reply: the series' start, paging stops", BarTable{}, FetchFailure::None, false,
         dayBars(400, 300), false, false},
        {"joint re-based: the newest bars are downloaded again", dayBars(150, 251, 20.0), FetchFailure::None,
         false, dayBars(400, 300), true, false},
        {"a failed download stops the paging for this view", BarTable{}, FetchFailure::TimedOut, false,
         dayBars(400, 300), false, false},
        {"an unreadable answer stops the paging for this view", BarTable{}, FetchFailure::Unreadable, false,
         dayBars(400, 300), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        m_store = openStore(folder.path() / "bars.db");
        m_feed = SeriesFeed(m_store.get());
        SetUp();
        ASSERT_EQ(ask().size(), 1u);

        const ReplyEffect effect = m_feed.takeOlderPage(kDay, c.page, c.failure);
        EXPECT_TRUE(effect.onScreen);
        EXPECT_EQ(effect.changed, c.changed);
        EXPECT_FALSE(m_feed.pagingOlder(kDay));
        expectSameCells(stored(), c.expected, c.name);
        EXPECT_EQ(m_feed.bars(kDay).rows.size(), c.expected.rows.size());
        EXPECT_EQ(m_feed.takeDownloads(),
                  c.newestQueued ? std::vector<SeriesKey>{kDay} : std::vector<SeriesKey>{});
        const std::vector<OlderPageRequest> next = ask();
        EXPECT_EQ(next.size(), c.asksAgain ? 1u : 0u);
        if (c.asksAgain && !next.empty()) {
            EXPECT_EQ(next[0].range.end, (DateTime{2024, 5, 30}));  // dayDate(150)
        }
    }
}

// A re-based joint: the newest reply re-bases the stored series, then the
// next page joins it; a page that still does not join ends the paging.
TEST_F(OlderPagesTest, ARebasedJointIsRebasedFirstThenPagedAgain) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(150, 251, 20.0), FetchFailure::None);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    // No page while the newest bars are on their way.
    EXPECT_TRUE(ask().empty());
    m_feed.takeReply(kDay, dayBars(400, 300, 20.0), FetchFailure::None, kNow + 60);
    expectSameCells(stored(), dayBars(400, 300, 20.0), "re-based");

    m_feed.bars(kDay);
    const std::vector<OlderPageRequest> again = ask();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].range.end, kOldestStored);
    EXPECT_TRUE(m_feed.takeOlderPage(kDay, dayBars(150, 251, 20.0), FetchFailure::None).changed);
    expectSameCells(stored(), dayBars(150, 550, 20.0), "joined after the re-basing");

    // The prices change again, and after one more re-basing the page still
    // does not join: paging stops instead of going round.
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(0, 151, 30.0), FetchFailure::None);
    ASSERT_EQ(m_feed.takeDownloads(), std::vector<SeriesKey>{kDay});
    m_feed.takeReply(kDay, dayBars(400, 300, 30.0), FetchFailure::None, kNow + 120);
    m_feed.bars(kDay);
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, dayBars(150, 251, 40.0), FetchFailure::None);
    EXPECT_TRUE(m_feed.takeDownloads().empty());
    EXPECT_TRUE(ask().empty());
}

TEST_F(OlderPagesTest, TheSeriesStartStoredOrAViewShownAgainDecideWhetherToAsk) {
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::NoConnection);
    EXPECT_TRUE(ask().empty());
    // Shown again, the series is paged again after a failure...
    m_feed.showView({kDay});
    ASSERT_EQ(ask().size(), 1u);
    m_feed.takeOlderPage(kDay, BarTable{}, FetchFailure::None);
    // ...but never once the store holds its start.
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
