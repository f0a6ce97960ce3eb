// zorvik-cli backfill pages a series back from the stand-in market into the
// bar store, and bars/trend read any stored stretch with --end and --count.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "market/curl_fetcher.h"
#include "market/day_bars.h"
#include "support/fake_market_process.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

using test::lines;
using test::rowsWithoutNumbers;

// The market process is started with this symbol after --long (see m_market), so it is the one
// series deep enough for the paging tests.
const std::string kLong = "sz000002";  // 6000 day bars at the stand-in, the first on 2003-12-15

// Weekdays (the stand-in's trading days) from first to last, both included,
// counted on the calendar.
int weekdaysBetween(const std::string& first, const std::string& last) {
    using namespace std::chrono;
    // Reads a yyyy-mm-dd text by fixed positions (year at 0, month at 5, day at 8) and does not
    // check the separators.
    auto parse = [](const std::string& text) {
        return sys_days{year{std::stoi(text.substr(0, 4))} /
                        month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))} /
                        day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    };
    int count = 0;
    // Both ends are counted, so a Monday through the Friday of the same week gives 5.
    for (sys_days d = parse(first); d <= parse(last); d += days{1}) {
        const weekday wd{d};
        if (wd != Saturday && wd != Sunday) ++count;
    }
    return count;
}

// The parts of backfill's line "SYMBOL PERIOD: N bars from A to B[, back to the series' start]".
struct BackfillLine {
    int bars = 0;
    std::string oldest;
    std::string newest;
    bool start = false;
};

// Splits the line by fixed offsets. The count is read by stoi right after the first ": ". The
// oldest date is the 10 characters after " bars from " (11 characters long), and the newest date
// starts 4 characters after that, past " to ".
BackfillLine readBackfillLine(const std::string& out, const std::string& head) {
    BackfillLine line;
    // rfind at position 0 checks that the output starts with the head.
    EXPECT_EQ(out.rfind(head + ": ", 0), 0u) << out;
    const std::size_t bars = out.find(": ") + 2;
    line.bars = std::stoi(out.substr(bars));
    const std::size_t from = out.find(" bars from ");
    // Without the phrase the dates would be read from wrong offsets, so the line is reported as a
    // failure and only the count is returned.
    if (from == std::string::npos) {
        ADD_FAILURE() << out;
        return line;
    }
    line.oldest = out.substr(from + 11, 10);
    line.newest = out.substr(from + 11 + 10 + 4, 10);
    line.start = out.find(", back to the series' start\n") != std::string::npos;
    return line;
}

// Each test gets its own market process, data folder and reply folder, so no stored bar carries
// over from one test to another.
class CliBackfill : public ::testing::Test {
protected:
    std::map<std::string, std::string> environment() const {
        // Market URLs and the data folder come from marketEnvironment, so every run in a test
        // shares one store.
        return test::marketEnvironment(m_market.baseUrl(), m_dataDir.path().string());
    }

    ProcessResult run(const std::vector<std::string>& args) const {
        return test::runCli(args, environment());
    }

    // The stand-in's own bars dated from start to end, printed by bars from
    // a saved reply: what the store must hold for those dates.
    std::vector<std::string> standInRows(const std::string& period, const std::string& start,
                                         const std::string& end) const {
        // Fetches the market's own bars for the date range, saves the reply, and prints it through
        // bars --input. The expected rows then come from the same printer as the stored rows.
        const std::string reply = CurlFetcher().FetchText(
            dayBarsUrl(m_market.baseUrl(), kLong, period, start, end), Charset::Gb2312);
        const std::filesystem::path saved = m_replies.path() / (period + start + end + ".txt");
        std::ofstream(saved, std::ios::binary) << reply;
        const ProcessResult printed = run({"bars", "--period", period, "--input", saved.string()});
        EXPECT_EQ(printed.exitStatus, 0) << printed.err;
        // Both sides pass through rowsWithoutNumbers in the same way, so only what it keeps is
        // compared.
        return rowsWithoutNumbers(printed.out);
    }

    std::vector<std::string> storedRows(const std::string& period, const std::string& end, int count) const {
        // Offline, with --end and --count, this reads the newest `count` stored bars up to `end`
        // and never reaches the market.
        const ProcessResult printed = run({"bars", "--symbol", kLong, "--period", period, "--offline",
                                           "--end", end, "--count", std::to_string(count)});
        EXPECT_EQ(printed.exitStatus, 0) << printed.err;
        return rowsWithoutNumbers(printed.out);
    }

    FakeMarketProcess m_market{{"--long", kLong}};
    TempFolder m_dataDir;
    TempFolder m_replies;
};

TEST_F(CliBackfill, PagesBackToTheSeriesStartEveryBarOnce) {
    struct Case {
        const char* period;
        int bars;
        const char* oldest;
    };
    // 6000 weekdays end on Friday 2026-12-11 and start on Monday 2003-12-15:
    // 1200 whole weeks, the months from December 2003 to December 2026.
    const Case cases[] = {
        {"day", 6000, "2003-12-15"},
        {"week", 1200, "2003-12-19"},
        {"month", 23 * 12 + 1, "2003-12-31"},
    };
    // The month count 23 * 12 + 1 is twelve months for each of 23 years plus the first, partial
    // month.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const ProcessResult result = run({"backfill", "--symbol", kLong, "--period", c.period});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // The head is the symbol and period, so readBackfillLine also checks that the line starts
        // with them.
        const BackfillLine line = readBackfillLine(result.out, kLong + " " + c.period);
        EXPECT_EQ(line.bars, c.bars);
        EXPECT_EQ(line.oldest, c.oldest);
        EXPECT_EQ(line.newest, "2026-12-11");
        EXPECT_TRUE(line.start);
        // Asked again, the start is known: no page is asked for, nothing changes.
        const ProcessResult again = run({"backfill", "--symbol", kLong, "--period", c.period});
        EXPECT_EQ(again.out, result.out);
    }
    // Stretches deep in the paged history are the stand-in's own bars.
    EXPECT_EQ(storedRows("day", "2010-03-05", 320), standInRows("day", "", "2010-03-05"));
    EXPECT_EQ(storedRows("week", "2006-06-30", 5), standInRows("week", "2006-06-01", "2006-06-30"));
    EXPECT_EQ(storedRows("day", "2003-12-19", 10), standInRows("day", "2003-12-15", "2003-12-19"))
        << "the first bars";
}

TEST_F(CliBackfill, YearsStopThePagingOnceTheStoredBarsReachThem) {
    // Three years back from the newest bar: paging stops before the series' first bar, so
    // line.start is false.
    const ProcessResult result = run({"backfill", "--symbol", kLong, "--period", "day", "--years", "3"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const BackfillLine line = readBackfillLine(result.out, kLong + " day");
    EXPECT_FALSE(line.start);
    // Reached three years back (2023-12-11), by less than a page of a year.
    EXPECT_LE(line.oldest, "2023-12-11");
    EXPECT_GT(line.oldest, "2022-12-11");
    EXPECT_EQ(line.bars, weekdaysBetween(line.oldest, "2026-12-11")) << "no day missing, none twice";
}

TEST_F(CliBackfill, ARebasedSeriesIsStoredAgainAndPagedOnTheNewBasis) {
    // Two years are stored first, then every day bar at the market is halved, so the stored bars
    // no longer agree with new replies.
    ASSERT_EQ(run({"backfill", "--symbol", kLong, "--period", "day", "--years", "2"}).exitStatus, 0);
    ASSERT_TRUE(m_market.rebaseBars(kLong, "day", 0.5));
    const ProcessResult result = run({"backfill", "--symbol", kLong, "--period", "day", "--years", "4"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The re-basing is reported on stderr, yet the run exits 0 after storing the series again, now
    // reaching four years back.
    EXPECT_NE(result.err.find("re-based"), std::string::npos) << result.err;
    const BackfillLine line = readBackfillLine(result.out, kLong + " day");
    EXPECT_LE(line.oldest, "2022-12-11");
    EXPECT_EQ(line.bars, weekdaysBetween(line.oldest, "2026-12-11"));
    // Both the newest stretch and one from before the first two stored years must equal the
    // market's halved bars.
    EXPECT_EQ(storedRows("day", "2026-12-11", 320), standInRows("day", "", "2026-12-11"));
    EXPECT_EQ(storedRows("day", "2024-06-28", 320), standInRows("day", "", "2024-06-28"));
}

TEST_F(CliBackfill, FailuresAndRefusals) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitStatus;
        const char* said;
    };
    // Usage errors exit 2 and a symbol without bars exits 1. Each case must name its cause on
    // stderr.
    const Case cases[] = {
        {"minute bars have no pages",
         {"backfill", "--symbol", kLong, "--period", "5m"},
         2,
         "cannot be paged back"},
        {"no period", {"backfill", "--symbol", kLong}, 2, "--period"},
        {"no symbol", {"backfill", "--period", "day"}, 2, "--symbol"},
        {"years below 1", {"backfill", "--symbol", kLong, "--period", "day", "--years", "0"}, 2, "--years"},
        {"a symbol the service does not list",
         {"backfill", "--symbol", "sh999999", "--period", "day"},
         1,
         "holds no day bars"},
        {"--end is not a date",
         {"bars", "--symbol", kLong, "--period", "day", "--end", "2024-02-30"},
         2,
         "not a date"},
        {"--count 0", {"bars", "--symbol", kLong, "--period", "day", "--count", "0"}, 2, "--count"},
        {"--end with a saved reply",
         {"trend", "--input", "/dev/null", "--period", "day", "--end", "2024-01-02"},
         2,
         "--end"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = run(c.args);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.name << ": " << result.err;
        // No refused or failed run prints anything on stdout.
        EXPECT_EQ(result.out, "") << c.name;
    }
}

// As bars, trend and store export do: only "sh" or "sz" and six digits reach
// a URL or the store.
TEST_F(CliBackfill, ASymbolThatIsNotAMarketSymbolIsAUsageErrorAndStoresNothing) {
    // An upper-case prefix, five or seven digits, extra query text, another market's prefix and
    // the empty string are all refused.
    const std::string symbols[] = {"SH600000", "sh60000", "sh6000000", "sh600000&scale=5", "hk000001", ""};
    for (const std::string& symbol : symbols) {
        SCOPED_TRACE(symbol);
        const ProcessResult result = run({"backfill", "--symbol", symbol, "--period", "day"});
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_NE(result.err.find("six digits, e.g. sh600000: " + symbol + " (see"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
    }
    // Since no refused run opened the store, no bars.db exists in the data folder.
    EXPECT_FALSE(std::filesystem::exists(m_dataDir.path() / "bars.db"));
}

TEST_F(CliBackfill, APageThatCannotBeReadStoresNothingAndIsNotTakenForTheStart) {
    // A plain bars run stores the newest 320 day bars, the stretch that backfill pages back from.
    ASSERT_EQ(run({"bars", "--symbol", kLong, "--period", "day"}).exitStatus, 0);
    // Pages carry dates where the newest request has two empty values.
    for (const char* kind : {"null", "garbage", "404"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(m_market.addFault(kind, ",day,20", 1));
        const ProcessResult failed = run({"backfill", "--symbol", kLong, "--period", "day"});
        EXPECT_EQ(failed.exitStatus, 1);
        EXPECT_EQ(failed.out, "");
        // After each failed page the store still reads 320 rows plus the header, so nothing from
        // the bad page was kept.
        EXPECT_EQ(
            lines(run({"bars", "--symbol", kLong, "--period", "day", "--offline", "--count", "1000"}).out)
                .size(),
            321u)
            << "the newest 320 alone, with the header";
    }
    // The next backfill succeeds and its line does not claim the series' start, so the failed page
    // was not taken for one.
    const ProcessResult result = run({"backfill", "--symbol", kLong, "--period", "day", "--years", "1"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(readBackfillLine(result.out, kLong + " day").start);
}

TEST_F(CliBackfill, AnErrorReplyOrAPageOfTheNewestBarsIsAFailureNotTheStart) {
    ASSERT_EQ(run({"bars", "--symbol", kLong, "--period", "day"}).exitStatus, 0);
    struct Case {
        const char* kind;
        const char* said;
    };
    const Case cases[] = {
        {"error", "could not be read"},
        {"nodates", "does not end at the oldest stored bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind of fault is added the same way as in the test above, for the paging requests.
        ASSERT_TRUE(m_market.addFault(c.kind, ",day,20", 1));
        const ProcessResult failed = run({"backfill", "--symbol", kLong, "--period", "day"});
        EXPECT_EQ(failed.exitStatus, 1);
        // A page must end at the oldest stored bar; a page of the newest bars does not, and is
        // refused with that message.
        EXPECT_NE(failed.err.find(c.said), std::string::npos) << failed.err;
        EXPECT_EQ(failed.out, "");
    }
    const ProcessResult result = run({"backfill", "--symbol", kLong, "--period", "day", "--years", "1"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(readBackfillLine(result.out, kLong + " day").start);
}

TEST_F(CliBackfill, EndAndCountReadAStretchForBarsAndTrend) {
    // Two stored years cover every end date in the cases below.
    ASSERT_EQ(run({"backfill", "--symbol", kLong, "--period", "day", "--years", "2"}).exitStatus, 0);
    struct Case {
        const char* end;
        int count;
        const char* first;  // date of the first row printed
        const char* last;
    };
    // A Sunday end reads up to the Friday before it. An end past the newest bar reads the newest
    // bars, so the count still comes to 3.
    const Case cases[] = {
        {"2025-06-13", 5, "2025-06-09", "2025-06-13"},
        {"2025-06-15", 2, "2025-06-12", "2025-06-13"},  // a Sunday: up to the Friday before
        {"2026-12-31", 3, "2026-12-09", "2026-12-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const std::vector<std::string> rows = storedRows("day", c.end, c.count);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.count));
        // substr(1, 10) skips the first character of a printed row to reach its date.
        EXPECT_EQ(rows.front().substr(1, 10), c.first);
        EXPECT_EQ(rows.back().substr(1, 10), c.last);
    }
    // The trend table of a stretch is that of the same bars read from a saved reply.
    const ProcessResult stored = run({"trend", "--symbol", kLong, "--period", "day", "--offline", "--end",
                                      "2025-06-13", "--count", "320", "--shown", "10"});
    ASSERT_EQ(stored.exitStatus, 0) << stored.err;
    // The market's reply ending on the same date serves as the reference and is read through
    // --input, so both runs print the same trend rows.
    const std::string reply = CurlFetcher().FetchText(
        dayBarsUrl(m_market.baseUrl(), kLong, "day", "", "2025-06-13"), Charset::Gb2312);
    const std::filesystem::path saved = m_replies.path() / "stretch.txt";
    std::ofstream(saved, std::ios::binary) << reply;
    const ProcessResult fromReply =
        run({"trend", "--input", saved.string(), "--period", "day", "--shown", "10"});
    ASSERT_EQ(fromReply.exitStatus, 0) << fromReply.err;
    EXPECT_EQ(stored.out, fromReply.out);
    // With --shown 10 the output is 12 lines: the ten shown rows and two more.
    EXPECT_EQ(lines(stored.out).size(), 12u);
    // Before every stored bar there is nothing to print.
    const ProcessResult none =
        run({"bars", "--symbol", kLong, "--period", "day", "--offline", "--end", "1999-01-01"});
    // With no stored bar on or before the end date, bars exits 1 and names that end date on
    // stderr.
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_NE(none.err.find("up to 1999-01-01"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace zorvik
