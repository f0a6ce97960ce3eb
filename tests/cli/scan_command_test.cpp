/*
 * Tests the scan subcommand, which evaluates each listed security on 30m, 60m and day bars and
 * prints a 25-field table: evaluated securities ranked by bulls and bears, then the failed ones by
 * symbol with their error in the last field. Each ScanSetup starts its own FakeMarketProcess and a
 * temporary data folder, handed to the CLI through ZORVIK_SINA_URL, ZORVIK_TENCENT_URL and
 * ZORVIK_DATA_DIR, so bars stored by one run are read by the next run of the same setup. Faults
 * added to the fake market make chosen requests fail; adding reset faults after a run shows which
 * requests a later run repeats. Other tests damage the SQLite store, read a malformed watchlist
 * and signal a running scan.
 */
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "support/child_process.h"
#include "support/fake_market_process.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

using test::fields;
using test::lines;
using test::runCli;

// Field positions of the scan table.
constexpr std::size_t kSymbol = 0, kName = 2, kBulls = 3, kBears = 4, kPrice = 5, kMain30 = 6, kMain60 = 12,
                      kMainDay = 18, kError = 24;

// A data folder of its own and the stand-in market for every period.
struct ScanSetup {
    // The arguments go to the fake market's command line, for example --young or --fault options.
    explicit ScanSetup(const std::vector<std::string>& marketArgs = {}) : market(marketArgs) {}

    // Direct runCli calls reuse this environment, as the trend comparison does, so they share the
    // store and the fake market with scan runs.
    std::map<std::string, std::string> environment() const {
        return {{"ZORVIK_SINA_URL", market.baseUrl()},
                {"ZORVIK_TENCENT_URL", market.baseUrl()},
                {"ZORVIK_DATA_DIR", data.path().string()}};
    }
    // Takes the arguments by value so "scan" can be put in front without changing the caller's
    // vector.
    ProcessResult scan(std::vector<std::string> args) const {
        args.insert(args.begin(), "scan");
        return runCli(args, environment());
    }

    FakeMarketProcess market;
    TempFolder data;
};

// The data lines of a scan table, each cut into fields; the header is checked.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv) {
    const auto all = lines(csv);
    // Empty output records a failure but still returns an empty row list, so callers fail on their
    // own size checks.
    EXPECT_FALSE(all.empty());
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < all.size(); ++i) rows.push_back(fields(all[i]));
    if (!all.empty()) {
        // The header must have the same 25 fields as each row.
        EXPECT_EQ(fields(all[0]).size(), 25u) << all[0];
    }
    return rows;
}

std::map<std::string, std::string> errorsBySymbol(const std::vector<std::vector<std::string>>& rows) {
    std::map<std::string, std::string> errors;
    // Evaluated securities map to an empty error; a repeated symbol keeps the error of its last
    // row.
    for (const auto& row : rows) errors[row[kSymbol]] = row[kError];
    return errors;
}

// Waits for the stand-in to have applied `count` faults, asking it repeatedly.
bool waitForFaults(FakeMarketProcess& market, int count) {
    // Busy-polls for up to 30 seconds, yielding between queries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // A failed query of the fake market counts as no faults taken.
        if (market.faultsTaken().value_or(0) >= count) return true;
        std::this_thread::yield();
    }
    return false;
}

std::string writeFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    // Same as writeTempFile, but inside the setup's data folder, joined with the path operator.
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(CliScan, RanksTheEvaluatedSecuritiesAndListsTheOthersAfterThemWithTheirErrors) {
    // The expected error for sh600000 reports only 100 30m bars against the 147 the scan needs.
    ScanSetup setup({"--young", "sh600000"});
    ProcessResult result = setup.scan(
        {"--symbols", "sh600519,sh999999,sz000001,sh600000,bad,sh000001,sz399001", "--rate", "1000"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto rows = rowsOf(result.out);
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& row : rows) ASSERT_EQ(row.size(), 25u);

    std::vector<std::string> evaluated;
    // The first four rows must be the evaluated securities with empty errors.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i][kError], "") << rows[i][kSymbol];
        evaluated.push_back(rows[i][kSymbol]);
        if (i == 0) continue;
        // Most bulls first, then fewest bears, then symbol.
        const auto& before = rows[i - 1];
        const auto order = [](const std::vector<std::string>& r) {
            // Bulls are negated so ascending tuple order puts most bulls first: (-3, 1, "sz...")
            // is less than (-2, 0, "sh...") because -3 < -2. EXPECT_LT is strict, so equal bulls
            // and bears fall back to symbol.
            return std::make_tuple(-std::stoi(r[kBulls]), std::stoi(r[kBears]), r[kSymbol]);
        };
        EXPECT_LT(order(before), order(rows[i]));
    }
    // Sorted because the ranked order depends on the computed trends.
    std::sort(evaluated.begin(), evaluated.end());
    EXPECT_EQ(evaluated, (std::vector<std::string>{"sh000001", "sh600519", "sz000001", "sz399001"}));
    // Errors follow by symbol: "bad" < "sh600000" < "sh999999", so sh999999 is last.
    EXPECT_EQ(rows[6][kSymbol], "sh999999");  // errors after the evaluations, by symbol
    EXPECT_EQ(errorsBySymbol(rows), (std::map<std::string, std::string>{
                                        {"sh000001", ""},
                                        {"sh600519", ""},
                                        {"sz000001", ""},
                                        {"sz399001", ""},
                                        {"bad", "unknown symbol"},
                                        {"sh600000", "fewer than 147 30m bars (100)"},
                                        {"sh999999",
                                         "the service sent no 30m bars; the service sent no 60m bars; "
                                         "the service sent no day bars"},
                                    }));
    for (const auto& row : rows) {
        if (row[kSymbol] == "sz000001") {  // from the directory
            EXPECT_EQ(row[kName], "平安银行");
        }
        if (row[kSymbol] == "sh000001") {  // not in the directory
            EXPECT_EQ(row[kName], "");
        }
        // An error row leaves bulls, bears and price empty; their concatenation is empty only if
        // all three are.
        if (!row[kError].empty()) {
            EXPECT_EQ(row[kBulls] + row[kBears] + row[kPrice], "") << row[kSymbol];
        }
    }
}

TEST(CliScan, TrendsAndPriceAreThoseOfTheTrendTablesOfTheSameBars) {
    ScanSetup setup;
    const auto rows = rowsOf(setup.scan({"--symbols", "sh600519", "--rate", "1000"}).out);
    ASSERT_EQ(rows.size(), 1u);
    const struct {
        const char* period;
        std::size_t field;
    } periods[] = {{"30m", kMain30}, {"60m", kMain60}, {"day", kMainDay}};
    for (const auto& p : periods) {
        ProcessResult trend =
            runCli({"trend", "--period", p.period, "--symbol", "sh600519"}, setup.environment());
        const auto newest = fields(lines(trend.out).back());
        // Index 7 of a trend row is main_trend and index 5 is close, by the trend header.
        EXPECT_EQ(rows[0][p.field], newest[7]) << p.period;  // main_trend
        if (std::string(p.period) == "day") {                // the newest day close
            EXPECT_EQ(rows[0][kPrice], newest[5]);
        }
    }
}

TEST(CliScan, FailedDownloadsGiveErrorRowsAndTheNextRunFetchesOnlyWhatIsMissing) {
    // Each fault hits a different request of one security: the reset and the truncated day reply
    // are reported as failed downloads, the garbage and 404 replies as the service sending no
    // bars.
    ScanSetup setup({"--fault", "reset:sh600519:1", "--fault", "garbage:symbol=sz000001&scale=60:1",
                     "--fault", "truncate:param=sh000001,day:1", "--fault",
                     "404:symbol=sz399001&scale=30:1"});
    const std::vector<std::string> args = {"--symbols", "sh600519,sz000001,sh000001,sz399001,sh600036",
                                           "--rate", "1000"};
    ProcessResult faulted = setup.scan(args);
    EXPECT_EQ(faulted.exitStatus, 0) << faulted.err;
    EXPECT_EQ(errorsBySymbol(rowsOf(faulted.out)), (std::map<std::string, std::string>{
                                                       {"sh600519", "the 30m download failed"},
                                                       {"sz000001", "the service sent no 60m bars"},
                                                       {"sh000001", "the day download failed"},
                                                       {"sz399001", "the service sent no 30m bars"},
                                                       {"sh600036", ""},
                                                   }));

    // Every sound reply was stored: refuse whatever was fetched before, and
    // the rest still completes the table.
    for (const char* fetched :
         {"symbol=sh600519&scale=60", "param=sh600519,day", "symbol=sz000001&scale=30", "param=sz000001,day",
          "symbol=sh000001&scale=", "symbol=sz399001&scale=60", "param=sz399001,day", "sh600036"}) {
        // If the second run repeats any request answered soundly in the first, the reset turns
        // that security's row into an error row.
        ASSERT_TRUE(setup.market.addFault("reset", fetched));
    }
    ProcessResult completed = setup.scan(args);
    EXPECT_EQ(completed.exitStatus, 0) << completed.err;
    // Every error is gone, so the second run fetched only what the first run lacked.
    for (const auto& [symbol, error] : errorsBySymbol(rowsOf(completed.out))) EXPECT_EQ(error, "") << symbol;

    ScanSetup fresh;
    // A scan on a fresh setup without faults gives the same table, so stored and downloaded bars
    // yield the same evaluation.
    EXPECT_EQ(completed.out, fresh.scan(args).out);
}

TEST(CliScan, OfflineReadsOnlyTheStore) {
    ScanSetup setup;
    const std::vector<std::string> symbols = {"--symbols", "sh600519,sz000001,sh688999"};
    ProcessResult empty = setup.scan({symbols[0], symbols[1], "--offline"});
    // No bars stored and no downloads allowed: nothing is evaluated, so status 1.
    EXPECT_EQ(empty.exitStatus, 1);
    EXPECT_NE(empty.err.find("no security could be evaluated"), std::string::npos) << empty.err;
    EXPECT_EQ(errorsBySymbol(rowsOf(empty.out))["sz000001"],
              "no stored 30m bars; no stored 60m bars; no stored day bars");
    // Reading creates nothing in the empty data folder.
    EXPECT_FALSE(std::filesystem::exists(setup.data.path() / "bars.db"));
    EXPECT_FALSE(std::filesystem::exists(setup.data.path() / "dmjx.txt"));

    ProcessResult online = setup.scan({symbols[0], symbols[1], "--rate", "1000"});
    ASSERT_EQ(online.exitStatus, 0) << online.err;
    // An empty pattern matches every request.
    ASSERT_TRUE(setup.market.addFault("reset", ""));  // the network is down from here on
    ProcessResult offline = setup.scan({symbols[0], symbols[1], "--offline"});
    EXPECT_EQ(offline.exitStatus, 0) << offline.err;
    // With the network down, the table built from the store equals the online one.
    EXPECT_EQ(offline.out, online.out);
}

// Overwrites the store's last page of bars in key order, as a bad sector
// would: the newest bars of the series stored last.
void damageLastBarsPage(const std::filesystem::path& path) {
    int page = 0;
    {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        SQLite::Statement leaves(
            db,
            "SELECT pageno FROM dbstat WHERE name = 'bars' AND pagetype = 'leaf' ORDER BY path DESC LIMIT 1");
        ASSERT_TRUE(leaves.executeStep());
        page = leaves.getColumn(0).getInt();
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1; with 4096-byte pages, page 3 starts at byte 8192.
    file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    const std::string garbage(4096, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    ASSERT_TRUE(file.good());
}

TEST(CliScan, AnOfflineScanThatMeetsADamagedPageMovesTheStoreAsideAndSaysSo) {
    ScanSetup setup;
    // One job scans the securities in list order, so sz000001 is read last.
    const std::vector<std::string> args = {"--symbols", "sh600519,sz000001", "--jobs", "1"};
    std::vector<std::string> online = args;
    online.insert(online.end(), {"--rate", "1000"});
    ASSERT_EQ(setup.scan(online).exitStatus, 0);
    const std::filesystem::path store = setup.data.path() / "bars.db";
    damageLastBarsPage(store);

    // The open reads no bars: the damage is met by the read of sz000001, the
    // security scanned last.
    std::vector<std::string> offline = args;
    offline.push_back("--offline");
    ProcessResult result = setup.scan(offline);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const auto errors = errorsBySymbol(rowsOf(result.out));
    EXPECT_EQ(errors.at("sh600519"), "");
    EXPECT_NE(errors.at("sz000001").find("the store cannot be read"), std::string::npos)
        << errors.at("sz000001");
    EXPECT_NE(result.err.find("was damaged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("and a new one made"), std::string::npos) << result.err;
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(setup.data.path())) {
        const std::string name = entry.path().filename().string();
        // Counts the moved-aside database file itself, skipping its -wal and -shm companions.
        movedAside += name.rfind("bars.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                      name.find("-shm") == std::string::npos;
    }
    // Exactly one damaged store is kept aside.
    EXPECT_EQ(movedAside, 1);

    // The new store holds nothing: a second offline scan evaluates nothing and finds no damage.
    ProcessResult again = setup.scan(offline);
    // Status 1 because nothing could be evaluated from the new empty store.
    EXPECT_EQ(again.exitStatus, 1) << again.err;
    EXPECT_EQ(again.err.find("was damaged"), std::string::npos) << again.err;
    EXPECT_EQ(errorsBySymbol(rowsOf(again.out)).at("sh600519"),
              "no stored 30m bars; no stored 60m bars; no stored day bars");
}

TEST(CliScan, AWatchlistWithDamagedRecordsScansWhatItCanAndNamesTheRest) {
    ScanSetup setup;
    // GBK: 茅台 and 指数. Damage: a record without a symbol, one without any
    // field, bad symbols (a letter, a query smuggled in, a digit short, a
    // trailing blank), a repeated symbol, a last record without its "|", and a
    // second line that is never read.
    const std::string watchlist =
        writeFile(setup.data, "my.txt",
                  "600519,\xC3\xA9\xCC\xA8,sh600519|000001,,sz000001|garbage|,,|600000,x,sh60000x|000001,"
                  "\xD6\xB8\xCA\xFD,"
                  "sh000001|600000,q,sh600000&scale=5|00001,d,sz00001|600000,b,sh600000 |"
                  "600519,again,sh600519|399001,cut,sz399001\r\nsh600036|\r\n");
    // Counted, never answered: any request that names one of the bad symbols.
    for (const char* bad : {"600000", "=sz00001&", "=sz00001,"})
        ASSERT_TRUE(setup.market.addFault("404", bad));
    ProcessResult result = setup.scan({"--watchlist", watchlist, "--rate", "1000"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // No fault was taken, so no bad symbol reached the fake market.
    EXPECT_EQ(setup.market.faultsTaken(), 0);
    const auto rows = rowsOf(result.out);
    std::map<std::string, std::string> names;
    for (const auto& row : rows) names[row[kSymbol]] = row[kName] + "|" + row[kError];
    // The record without a symbol appears under an empty symbol, and sz000001, named empty in the
    // file, takes its name from the directory. The cut sz399001 record and the second-line
    // sh600036 do not appear.
    EXPECT_EQ(names, (std::map<std::string, std::string>{
                         {"sh600519", "茅台|"},
                         {"sz000001", "平安银行|"},
                         {"sh000001", "指数|"},
                         {"", "|unknown symbol"},
                         {"sh60000x", "x|unknown symbol"},
                         {"sh600000&scale=5", "q|unknown symbol"},
                         {"sz00001", "d|unknown symbol"},
                         {"sh600000 ", "b|unknown symbol"},
                     }));
}

TEST(CliScan, AStoppedOrKilledScanKeepsItsBarsAndTheSameCommandCompletesFromTheStore) {
    const struct {
        const char* name;
        // SIGINT lets the scan print its finished rows and exit; SIGKILL gives it no chance to.
        int signal;
    } cases[] = {{"Ctrl-C", SIGINT}, {"killed", SIGKILL}};
    const std::vector<std::string> symbols = {"sh600519", "sz000001", "sh600010", "sz399001"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third security's first download is held for a while: the scan is
        // stopped while it is in flight, with two securities finished.
        ScanSetup setup({"--fault", "delay2:symbol=sh600010&scale=30:1"});
        const std::vector<std::string> args = {
            "scan", "--symbols", "sh600519,sz000001,sh600010,sz399001", "--jobs", "1", "--rate", "1000"};
        std::vector<std::string> argv = args;
        // ZORVIK_CLI is the path of the executable, put first as argv[0].
        argv.insert(argv.begin(), ZORVIK_CLI);
        ChildProcess child(argv, setup.environment());
        // Once the delay fault is taken the held request is in flight, and with one job the first
        // two securities are done.
        ASSERT_TRUE(waitForFaults(setup.market, 1));
        ASSERT_TRUE(child.sendSignal(c.signal));
        const std::optional<int> status = child.waitForExit(std::chrono::seconds(30));
        ASSERT_TRUE(status.has_value());
        if (c.signal == SIGINT) {
            ASSERT_TRUE(WIFEXITED(*status));
            // 130 is 128 plus SIGINT's number 2, the usual exit status after Ctrl-C.
            EXPECT_EQ(WEXITSTATUS(*status), 130);
            const auto rows = rowsOf(child.output());
            std::vector<std::string> scanned;
            for (const auto& row : rows) scanned.push_back(row[kSymbol]);
            std::sort(scanned.begin(), scanned.end());
            EXPECT_EQ(scanned, (std::vector<std::string>{"sh600519", "sz000001"}));
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status));
        }

        // What was fetched before the stop, the held download included when it
        // finished, is not fetched again.
        for (const char* fetched : {"sh600519", "sz000001"})
            ASSERT_TRUE(setup.market.addFault("reset", fetched));
        if (c.signal == SIGINT) {
            // Only after SIGINT is the held 30m download of sh600010 expected in the store, so
            // only then is it refused.
            ASSERT_TRUE(setup.market.addFault("reset", "symbol=sh600010&scale=30"));
        }
        std::vector<std::string> again(args.begin() + 1, args.end());
        ProcessResult completed = setup.scan(again);
        EXPECT_EQ(completed.exitStatus, 0) << completed.err;
        // The killed run must not leave a store that the next run finds damaged.
        EXPECT_EQ(completed.err, "");  // in particular, no damaged store
        ScanSetup fresh;
        // A fresh setup, without stop or refusals, must give the same table.
        EXPECT_EQ(completed.out, fresh.scan(again).out);
    }
}

TEST(CliScan, UsageErrorsAndNothingEvaluated) {
    ScanSetup setup;
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{}, 2, "--watchlist"},
        {{"--all", "--symbols", "sh600519"}, 2, "--symbols"},
        {{"--symbols", " , "}, 2, "names no symbol"},
        {{"--symbols", "sh600519", "--jobs", "0"}, 2, "--jobs"},
        {{"--symbols", "sh600519", "--rate", "0"}, 2, "--rate"},
        {{"--watchlist", (setup.data.path() / "missing.txt").string()}, 2, "missing.txt"},
        {{"--symbols", "bad,sh999999", "--rate", "1000"}, 1, "no security could be evaluated"},
    };
    for (const auto& c : cases) {
        ProcessResult result = setup.scan(c.args);
        EXPECT_EQ(result.exitStatus, c.status) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace zorvik
