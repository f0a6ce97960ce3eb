/*
 * Tests CurlFetcher and fetchRawOk against FakeMarketProcess, a local server whose faults attach
 * to URLs containing a given text. FetchText returns the decoded reply, including an HTTP error
 * page, and empty text when the transfer itself fails. fetch also takes a cancel flag and reports
 * a FetchFailure. fetchRawOk gives the raw body only for status 200.
 */
#include "market/curl_fetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "market/day_bars.h"
#include "market/minute_bars.h"
#include "support/fake_market_process.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

using namespace std::chrono_literals;

std::string sinaUrl(const FakeMarketProcess& market, const std::string& symbol) {
    // Scale 30 matches the fixture "sina_minute_sh000001_30.txt".
    return minuteBarsUrl(market.baseUrl(), symbol, 30);
}

TEST(CurlFetcher, ReturnsTheWholeReplyOfTheService) {
    FakeMarketProcess market;
    std::string text = CurlFetcher().FetchText(sinaUrl(market, "sh000001"), Charset::Gb2312);
    EXPECT_EQ(text, fixtureBytes("sina_minute_sh000001_30.txt"));
}

TEST(CurlFetcher, PostsAnEmptyBodyWithTheOneFormHeader) {
    FakeMarketProcess market;
    // The /_echo route replies with the method, headers and body size of the request it got, so
    // the test can read what the fetcher sent.
    std::string echo = CurlFetcher().FetchText(market.baseUrl() + "/_echo", Charset::Utf8);
    EXPECT_EQ(echo.rfind("POST\n", 0), 0u) << echo;
    EXPECT_NE(echo.find("\nCONTENT-TYPE: application/x-www-form-urlencoded\n"), std::string::npos) << echo;
    // The expected header shows up upper-cased in the echo, so any "Content-Type" spelling found
    // here would be a second one.
    EXPECT_EQ(echo.find("ontent-Type"), std::string::npos) << "a second content type: " << echo;
    EXPECT_EQ(echo.find("Cookie"), std::string::npos) << echo;
    EXPECT_EQ(echo.find("Expect"), std::string::npos) << echo;
    EXPECT_NE(echo.find("\nbody-bytes: 0\n"), std::string::npos) << echo;
}

TEST(CurlFetcher, AnErrorPageIsReturnedAsText) {
    FakeMarketProcess market;
    // An error page is text, not a failure, yet the minute-bar parser finds no rows in it.
    ASSERT_TRUE(market.addFault("404", "sh600000"));
    std::string text = CurlFetcher().FetchText(sinaUrl(market, "sh600000"), Charset::Gb2312);
    EXPECT_NE(text.find("<h1>Not Found</h1>"), std::string::npos) << text;
    EXPECT_TRUE(parseMinuteBars(text).rows.empty());
}

TEST(CurlFetcher, FailedTransfersGiveEmptyText) {
    FakeMarketProcess market;
    ASSERT_TRUE(market.addFault("reset", "symbol=sh600001"));
    ASSERT_TRUE(market.addFault("truncate", "symbol=sh600002"));
    ASSERT_TRUE(market.addFault("huge", "symbol=sh600003"));
    ASSERT_TRUE(market.addFault("delay5", "symbol=sh600004"));
    FetchLimits quick;
    // A total time-out shorter than the held reply, so only the "time-out" case ends by the limit.
    quick.totalTimeout = 300ms;

    struct Case {
        const char* name;
        std::string url;
        FetchLimits limits;
    };
    // Port 1 has nothing listening; a file URL, a malformed URL and an empty URL must all give
    // empty text without a transfer.
    const Case cases[] = {
        {"connection reset", sinaUrl(market, "sh600001"), {}},
        {"body shorter than announced", sinaUrl(market, "sh600002"), {}},
        {"body over the size cap", sinaUrl(market, "sh600003"), {}},
        {"time-out", sinaUrl(market, "sh600004"), quick},
        {"nothing listening", "http://127.0.0.1:1/quotes_service", {}},
        {"malformed URL", "http://[nowhere", {}},
        {"scheme other than http and https", "file:///etc/hostname", {}},
        {"empty URL", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurlFetcher(c.limits).FetchText(c.url, Charset::Gb2312), "") << c.name;
    }
}

// The garbage fault is the same bytes on every run, so the tests that use it
// know what the readers make of it: nothing.
TEST(CurlFetcher, GarbageWithStatus200IsStillAReplyThatHoldsNoBar) {
    FakeMarketProcess market({"--fault", "garbage:sh600005"});
    std::string first = CurlFetcher().FetchText(sinaUrl(market, "sh600005"), Charset::Gb2312);
    EXPECT_FALSE(first.empty());
    // A second fetch must bring back the same bytes.
    EXPECT_EQ(CurlFetcher().FetchText(sinaUrl(market, "sh600005"), Charset::Gb2312), first);
    EXPECT_EQ(parseMinuteBars(first).rows.size(), 0u);
    EXPECT_EQ(parseDayBars(first).rows.size(), 0u);
}

TEST(CurlFetcher, Gb2312BodyDecodesToTheSameChineseCharacters) {
    // The file given with --directory is served at /zorvik/dmjx.txt; the reply must equal decoding
    // the same GBK bytes directly.
    FakeMarketProcess market({"--directory", fixturePath("html_404_gbk.txt")});
    std::string text = CurlFetcher().FetchText(market.baseUrl() + "/zorvik/dmjx.txt", Charset::Gb2312);
    EXPECT_EQ(text, DecodeText(fixtureBytes("html_404_gbk.txt"), Charset::Gb2312));
    EXPECT_NE(text.find("抱歉，您访问的页面不存在"), std::string::npos) << text;
}

TEST(CurlFetcher, WithACancelFlagNeverSetTheWholeReplyComes) {
    FakeMarketProcess market;
    const std::atomic<bool> cancel{false};
    const FetchReply reply = CurlFetcher().fetch(sinaUrl(market, "sh000001"), Charset::Gb2312, cancel);
    EXPECT_EQ(reply.failure, FetchFailure::None);
    EXPECT_EQ(reply.text, fixtureBytes("sina_minute_sh000001_30.txt"));
}

// The host holds every request for ten minutes and the fetcher waits as
// long: only the flag can end the transfer (else the test runs into its
// time-out). A flag set before the transfer asks nothing of the host.
TEST(CurlFetcher, ACancelFlagEndsATransferTheHostHoldsWithNoConnection) {
    FakeMarketProcess market({"--fault", "delay600:"});
    FetchLimits patient;
    patient.totalTimeout = 10min;
    CurlFetcher fetcher(patient);
    // A flag set beforehand gives NoConnection and the host never sees the request, as faultsTaken
    // stays 0.
    std::atomic<bool> cancel{true};
    FetchReply reply = fetcher.fetch(sinaUrl(market, "sh000001"), Charset::Gb2312, cancel);
    EXPECT_EQ(reply.failure, FetchFailure::NoConnection);
    EXPECT_EQ(reply.text, "");
    EXPECT_EQ(market.faultsTaken(), 0);

    cancel = false;
    // Sets the flag once the host holds the request. The stop token ends the loop if the thread is
    // still waiting when it is destroyed, because jthread requests a stop then.
    std::jthread canceller([&market, &cancel](std::stop_token done) {
        while (!done.stop_requested() && market.faultsTaken().value_or(0) < 1)
            std::this_thread::sleep_for(10ms);
        cancel = true;
    });
    reply = fetcher.fetch(sinaUrl(market, "sh000001"), Charset::Gb2312, cancel);
    EXPECT_EQ(reply.failure, FetchFailure::NoConnection);
    EXPECT_EQ(reply.text, "");
    EXPECT_EQ(market.faultsTaken(), 1);
}

TEST(FetchRawOk, GivesTheUnchangedBodyOnlyForStatus200) {
    FakeMarketProcess market({"--directory", fixturePath("html_404_gbk.txt")});
    auto body = fetchRawOk(market.baseUrl() + "/zorvik/dmjx.txt");
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, fixtureBytes("html_404_gbk.txt"));

    EXPECT_FALSE(fetchRawOk(market.baseUrl() + "/no/such/file").has_value());
    // A count of 1 applies a fault to one request only, so after the two faulted fetches the third
    // succeeds.
    ASSERT_TRUE(market.addFault("reset", "dmjx", 1));
    EXPECT_FALSE(fetchRawOk(market.baseUrl() + "/zorvik/dmjx.txt").has_value());
    ASSERT_TRUE(market.addFault("truncate", "dmjx", 1));
    EXPECT_FALSE(fetchRawOk(market.baseUrl() + "/zorvik/dmjx.txt").has_value());
    EXPECT_TRUE(fetchRawOk(market.baseUrl() + "/zorvik/dmjx.txt").has_value())
        << "rules with a count run out";
}

}  // namespace
}  // namespace zorvik
