// The command line on the local bar store: bars and trend with --symbol
// refresh the store from the stand-in market and print from it, --offline
// reads the store alone, and store lists and exports it.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/fake_market_process.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;
using test::fields;
using test::lines;
using test::rowsWithoutNumbers;

const std::string kStoreHeader = "symbol,period,bars,oldest,newest,last_refresh";

// The stand-in's last trading day, a Friday.
constexpr const char* kEndDate = "2026-11-13";

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A stand-in market and a data folder of the test's own.
class CliStore : public ::testing::Test {
protected:
    CliStore() = default;
    explicit CliStore(const std::vector<std::string>& marketArgs) : m_market(marketArgs) {}

    std::map<std::string, std::string> environment() const {
        return test::marketEnvironment(m_market.baseUrl(), m_dataDir.path().string());
    }

    ProcessResult run(const std::vector<std::string>& args) const {
        return test::runCli(args, environment());
    }

    /// The output of a run that must succeed without a word on standard error.
    std::string quietOutput(const std::vector<std::string>& args) const {
        ProcessResult result = run(args);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    }

    /// The fields of the store's list line of symbol at period; empty when it is not listed.
    std::vector<std::string> listed(const std::string& symbol, const std::string& period) const {
        for (const std::string& line : lines(quietOutput({"store"}))) {
            std::vector<std::string> cells = fields(line);
            if (cells.size() == 6 && cells[0] == symbol && cells[1] == period) return cells;
        }
        return {};
    }

    fs::path storeFile() const { return m_dataDir.path() / "bars.db"; }

    FakeMarketProcess m_market;
    TempFolder m_dataDir;
};

/// The same with a stand-in whose last trading day lies weeks before
/// today, so that the bars a test adds after it have happened: a bar dated
/// later than now is no bar a service can give.
class CliStoreAddingBars : public CliStore {
protected:
    CliStoreAddingBars() : CliStore({"--end-date", kEndDate}) {}
};

TEST_F(CliStore, StoredTablesEqualThoseOfTheSameReplySavedBitForBit) {
    struct Case {
        std::vector<std::string> command;  ///< the command without its source
        const char* symbol;
        const char* fixture;  ///< the market's reply for the symbol, saved
    };
    const Case cases[] = {
        {{"bars", "--period", "day"}, "sh600519", "tencent_day_sh600519.txt"},
        {{"bars", "--period", "day"}, "sh000001", "tencent_day_sh000001.txt"},
        {{"bars", "--period", "30m"}, "sh000001", "sina_minute_sh000001_30.txt"},
        {{"trend", "--period", "day", "--shown", "200"}, "sh600519", "tencent_day_sh600519.txt"},
        {{"trend", "--period", "30m", "--shown", "175"}, "sh000001", "sina_minute_sh000001_30.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0] + " " + c.command[2] + " " + c.symbol);
        std::vector<std::string> saved = c.command;
        saved.insert(saved.end(), {"--input", fixturePath(c.fixture)});
        std::vector<std::string> refreshed = c.command;
        refreshed.insert(refreshed.end(), {"--symbol", c.symbol});
        std::vector<std::string> offline = refreshed;
        offline.push_back("--offline");

        const ProcessResult fromSaved = test::runCli(saved);
        ASSERT_EQ(fromSaved.exitStatus, 0) << fromSaved.err;
        EXPECT_EQ(quietOutput(refreshed), fromSaved.out);
        EXPECT_EQ(quietOutput(offline), fromSaved.out);
    }
}

TEST_F(CliStore, OfflineReadsTheStoreAndAsksNoService) {
    const std::vector<std::string> refresh = {"bars", "--period", "60m", "--symbol", "sz000002"};
    const std::string filled = quietOutput(refresh);
    // Every request to the market would now be answered with a 404 page and counted.
    ASSERT_TRUE(m_market.addFault("404", ""));
    std::vector<std::string> offline = refresh;
    offline.push_back("--offline");
    EXPECT_EQ(quietOutput(offline), filled);
    EXPECT_EQ(m_market.faultsTaken(), 0);
}

TEST_F(CliStore, OfflineWithNothingStoredExitsWithStatus1) {
    quietOutput({"bars", "--period", "day", "--symbol", "sh600519"});
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool filledFolder;  ///< in the test's data folder; else in an empty one
    };
    const Case cases[] = {
        {"another period", {"bars", "--period", "week", "--symbol", "sh600519", "--offline"}, true},
        {"another symbol", {"trend", "--period", "day", "--symbol", "sh600000", "--offline"}, true},
        {"no store at all", {"bars", "--period", "day", "--symbol", "sh600519", "--offline"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult result = c.filledFolder ? run(c.args) : test::runCli(c.args);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find("bars of " + c.args[4] + " are stored"), std::string::npos) << result.err;
    }
}

TEST_F(CliStoreAddingBars, ARefreshAfterNewBarsExtendsTheStoredSeries) {
    const std::vector<std::string> refresh = {"bars", "--period", "day", "--symbol", "sh600519"};
    const std::string filled = quietOutput(refresh);
    ASSERT_TRUE(m_market.appendBars("sh600519", "day", 5));
    const std::string extended = quietOutput(refresh);

    // The panel's table is the newest 320 stored bars, ending on the newest
    // bar the market added.
    const std::vector<std::string> rows = rowsWithoutNumbers(extended);
    ASSERT_EQ(rows.size(), 320u);
    EXPECT_EQ(rows.back().rfind(",2026-11-20 00:00:00,", 0), 0u) << rows.back();
    // The store keeps the older bars too: all 320 of the first refresh, then the 5 new ones.
    const std::vector<std::string> entry = listed("sh600519", "day");
    ASSERT_EQ(entry.size(), 6u);
    EXPECT_EQ(entry[2], "325");
    EXPECT_EQ(entry[3], "2025-08-25 00:00:00");
    EXPECT_EQ(entry[4], "2026-11-20 00:00:00");
    const std::string exported = quietOutput({"store", "export", "--symbol", "sh600519", "--period", "day"});
    const std::vector<std::string> exportedLines = lines(exported);
    ASSERT_EQ(exportedLines.size(), 326u);
    EXPECT_EQ(std::vector<std::string>(exportedLines.begin(), exportedLines.begin() + 321), lines(filled));
    const std::vector<std::string> exportedRows = rowsWithoutNumbers(exported);
    EXPECT_EQ(std::vector<std::string>(exportedRows.end() - 320, exportedRows.end()), rows);
}

// A mirror that lags behind answers with bars that end before the newest
// stored one: nothing is stored or deleted, the stored bars are printed and
// standard error says why.
TEST_F(CliStoreAddingBars, AReplyOlderThanTheStoredBarsStoresNothingAndSaysSo) {
    const std::vector<std::string> refresh = {"bars", "--period", "day", "--symbol", "sh600519"};
    ASSERT_TRUE(m_market.appendBars("sh600519", "day", 5));
    const std::string newer = quietOutput(refresh);
    const std::string exported = quietOutput({"store", "export", "--symbol", "sh600519", "--period", "day"});
    ASSERT_EQ(lines(exported).size(), 321u);

    // A second stand-in has not seen the five newest bars.
    FakeMarketProcess lagging({"--end-date", kEndDate});
    std::map<std::string, std::string> env = environment();
    env["ZORVIK_TENCENT_URL"] = lagging.baseUrl();
    const ProcessResult result = test::runCli(refresh, env);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, newer);
    EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(
                  "the download of the day bars of sh600519 is older than the stored bars; nothing stored"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(quietOutput({"store", "export", "--symbol", "sh600519", "--period", "day"}), exported);
    const std::vector<std::string> entry = listed("sh600519", "day");
    ASSERT_EQ(entry.size(), 6u);
    EXPECT_EQ(entry[4], "2026-11-20 00:00:00");
}

TEST_F(CliStoreAddingBars, ARebasedReplyReplacesTheStoredHistory) {
    const std::vector<std::string> refresh = {"bars", "--period", "week", "--symbol", "sh600519"};
    quietOutput(refresh);
    ASSERT_TRUE(m_market.appendBars("sh600519", "week", 3));
    const std::string beforeRebase = quietOutput(refresh);
    ASSERT_EQ(listed("sh600519", "week").at(2), "323");

    ASSERT_TRUE(m_market.rebaseBars("sh600519", "week", 0.5));
    const std::string rebased = quietOutput(refresh);
    // The three oldest bars, of the old price basis, are gone: the store
    // holds exactly the re-based reply.
    const std::vector<std::string> entry = listed("sh600519", "week");
    ASSERT_EQ(entry.size(), 6u);
    EXPECT_EQ(entry[2], "320");
    EXPECT_EQ(quietOutput({"store", "export", "--symbol", "sh600519", "--period", "week"}), rebased);
    // The same weeks as before, at half the prices.
    const std::vector<std::string> now = lines(rebased);
    const std::vector<std::string> was = lines(beforeRebase);
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 1; i < now.size(); ++i) {
        SCOPED_TRACE(now[i]);
        const std::vector<std::string> nowCells = fields(now[i]);
        const std::vector<std::string> wasCells = fields(was[i]);
        EXPECT_EQ(nowCells.at(1), wasCells.at(1));
        EXPECT_NEAR(std::stod(nowCells.at(5)), std::stod(wasCells.at(5)) * 0.5, 0.0005 + 1e-9);
    }
}

TEST_F(CliStore, AFailedRefreshPrintsTheStoredBarsWithANoteAndStatus0) {
    const std::vector<std::string> refresh = {"trend", "--period", "30m", "--symbol", "sh000001"};
    const std::string filled = quietOutput(refresh);
    const std::string lastRefresh = listed("sh000001", "30m").at(5);
    struct Case {
        const char* fault;
        const char* why;  ///< what the note gives as the reason
    };
    const Case cases[] = {
        {"reset", "no reply from http://127.0.0.1:"},
        {"truncate", "no reply from http://127.0.0.1:"},
        {"empty", "no reply from http://127.0.0.1:"},
        {"garbage", "the service's answer holds no 30m bars of sh000001"},
        {"404", "the service's answer holds no 30m bars of sh000001"},
        {"null", "the service's answer holds no 30m bars of sh000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(m_market.addFault(c.fault, "sh000001", 1));
        ProcessResult result = run(refresh);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.out, filled);
        ASSERT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_EQ(result.err.rfind("zorvik-cli: the refresh failed (", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("the 30m bars of sh000001 from the store as of " + lastRefresh + "\n"),
                  std::string::npos)
            << result.err;
    }
    // The rule is used up: the next refresh succeeds again.
    EXPECT_EQ(quietOutput(refresh), filled);
}

TEST_F(CliStore, StoreListsEverySeriesAndExportsItsBarsAsBarsPrintsThem) {
    EXPECT_EQ(quietOutput({"store"}), kStoreHeader + "\n");
    EXPECT_FALSE(fs::exists(storeFile())) << "listing a store that is not there makes none";

    struct Series {
        const char* symbol;
        const char* period;
    };
    // Filled out of order; listed by symbol, then period from the shortest.
    const Series filled[] = {{"sh600519", "week"}, {"sh600519", "day"}, {"sh000001", "30m"}};
    std::map<std::string, std::string> printed;
    for (const Series& s : filled) {
        printed[std::string(s.symbol) + " " + s.period] =
            quietOutput({"bars", "--period", s.period, "--symbol", s.symbol});
    }
    const std::vector<std::string> list = lines(quietOutput({"store"}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], kStoreHeader);
    const Series expectedOrder[] = {{"sh000001", "30m"}, {"sh600519", "day"}, {"sh600519", "week"}};
    for (std::size_t i = 0; i < std::size(expectedOrder); ++i) {
        const Series& s = expectedOrder[i];
        SCOPED_TRACE(std::string(s.symbol) + " " + s.period);
        const std::string bars = printed[std::string(s.symbol) + " " + s.period];
        const std::vector<std::string> cells = fields(list[i + 1]);
        ASSERT_EQ(cells.size(), 6u) << list[i + 1];
        EXPECT_EQ(cells[0], s.symbol);
        EXPECT_EQ(cells[1], s.period);
        EXPECT_EQ(cells[2], "320");
        EXPECT_EQ(cells[3], fields(lines(bars).at(1)).at(1));    // the oldest bar's date
        EXPECT_EQ(cells[4], fields(lines(bars).at(320)).at(1));  // the newest bar's date
        EXPECT_FALSE(
            cells[5].empty());  // the last refresh, see TheLastRefreshIsWhenTheReplyWasStoredInLocalTime

        EXPECT_EQ(quietOutput({"store", "export", "--symbol", s.symbol, "--period", s.period}), bars);
    }

    ProcessResult notStored = run({"store", "export", "--symbol", "sh600519", "--period", "month"});
    EXPECT_EQ(notStored.exitStatus, 1);
    EXPECT_EQ(notStored.out, "");
    EXPECT_EQ(notStored.err, "zorvik-cli: no month bars of sh600519 are stored\n");
}

/// A time as the store's list prints it in UTC: "YYYY-MM-DD HH:MM:SS +0000".
std::string utcText(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
    return text;
}

TEST_F(CliStore, TheLastRefreshIsWhenTheReplyWasStoredInLocalTime) {
    const std::string before = utcText(std::time(nullptr));
    quietOutput({"bars", "--period", "month", "--symbol", "sz000001"});
    const std::string after = utcText(std::time(nullptr));

    // POSIX zone rules, so that no zone database is needed.
    std::map<std::string, std::string> inUtc = environment();
    inUtc["TZ"] = "UTC0";
    std::map<std::string, std::string> inBeijing = environment();
    inBeijing["TZ"] = "CST-8";
    const std::string utc = fields(lines(test::runCli({"store"}, inUtc).out).at(1)).at(5);
    const std::string beijing = fields(lines(test::runCli({"store"}, inBeijing).out).at(1)).at(5);

    // The texts of one format order as the times do.
    EXPECT_LE(before, utc);
    EXPECT_LE(utc, after);
    std::tm utcFields{};
    ASSERT_NE(strptime(utc.c_str(), "%Y-%m-%d %H:%M:%S", &utcFields), nullptr) << utc;
    EXPECT_EQ(beijing, utcText(timegm(&utcFields) + 8 * 3600).substr(0, 20) + "+0800");
}

TEST_F(CliStore, SavedRepliesNeverTouchTheStore) {
    for (const char* command : {"bars", "trend"}) {
        SCOPED_TRACE(command);
        quietOutput({command, "--period", "day", "--input", fixturePath("tencent_day_sh600519.txt")});
        EXPECT_FALSE(fs::exists(storeFile()));
    }
    // Nor does reading a store that is not there.
    EXPECT_EQ(run({"bars", "--period", "day", "--symbol", "sh600519", "--offline"}).exitStatus, 1);
    EXPECT_EQ(run({"store", "export", "--symbol", "sh600519", "--period", "day"}).exitStatus, 1);
    EXPECT_FALSE(fs::exists(storeFile()));
}

TEST_F(CliStore, WithoutAUsableStoreTheDownloadIsPrintedAsBeforeAndTheProblemSaidOnce) {
    const std::vector<std::string> args = {"bars", "--period", "day", "--symbol", "sh600519"};
    const std::string saved =
        test::runCli({"bars", "--period", "day", "--input", fixturePath("tencent_day_sh600519.txt")}).out;

    // A data folder that does not exist holds no store, and none is made.
    std::map<std::string, std::string> missingFolder = environment();
    missingFolder["ZORVIK_DATA_DIR"] = (m_dataDir.path() / "missing").string();
    ProcessResult result = test::runCli(args, missingFolder);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, saved);
    ASSERT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(
        result.err.find("cannot open the bar store " + (m_dataDir.path() / "missing" / "bars.db").string()),
        std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("the bars are not stored"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(m_dataDir.path() / "missing"));

    // A store of a newer version of the program is left exactly as it is.
    const ProcessResult made = runProcess({ZORVIK_PYTHON, "-c",
                                           "import sqlite3, sys\n"
                                           "db = sqlite3.connect(sys.argv[1])\n"
                                           "db.execute('PRAGMA user_version = 99')\n"
                                           "db.commit()\n",
                                           storeFile().string()});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    const std::string newer = fileBytes(storeFile());
    result = run(args);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, saved);
    ASSERT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("belongs to a newer version of the program (schema version 99"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("the bars are not stored"), std::string::npos) << result.err;
    EXPECT_EQ(fileBytes(storeFile()), newer);
    const ProcessResult list = run({"store"});
    EXPECT_EQ(list.exitStatus, 1);
    EXPECT_EQ(list.out, "");
    EXPECT_EQ(lines(list.err).size(), 1u) << list.err;
    fs::remove(storeFile());

    // A damaged store is moved aside and a new one filled.
    std::ofstream(storeFile(), std::ios::binary) << std::string(8192, 'x');
    result = run(args);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, saved);
    ASSERT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("was damaged"), std::string::npos) << result.err;
    EXPECT_EQ(listed("sh600519", "day").at(2), "320");
    int movedAside = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dataDir.path()))
        movedAside += entry.path().filename().string().rfind("bars.db.damaged-", 0) == 0;
    EXPECT_EQ(movedAside, 1);
}

}  // namespace
}  // namespace zorvik
