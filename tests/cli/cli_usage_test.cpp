/*
 * Checks the command-line surface of zorvik-cli as seen from outside the process: --shown at its
 * upper bound, help and version output for the tool and each subcommand, and the rejection of
 * command lines that do not parse. Help and version print on stdout with status 0 and an empty
 * stderr, and they win over other options that are missing or wrong. Every parse failure must exit
 * with status 2, print nothing on stdout and write one newline-terminated stderr line that starts
 * with "zorvik-cli: " and names the offending word or option. Every run goes through runCli with
 * the default environment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/fixture_file.h"
#include "zorvik_version.h"

namespace zorvik {
namespace {

using test::lines;
using test::runCli;

TEST(CliUsage, ShownAtItsBoundGivesTheWholeTable) {
    const std::string input = fixturePath("sina_minute_sh000001_30.txt");
    // The saved reply holds 320 bars, yet --shown 100000 is accepted.
    ProcessResult result = runCli({"trend", "--period", "30m", "--shown", "100000", "--input", input});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> rows = lines(result.out);
    // The table is made out to the requested length, not cut to the bars present, which is why
    // --shown has an upper bound checked in the usage-error cases.
    ASSERT_EQ(rows.size(), 100002u);  // the header and rows 0 to 100000
    // The last row's index equals the --shown value.
    EXPECT_EQ(rows.back().rfind("100000,", 0), 0u) << rows.back();
}

TEST(CliUsage, HelpPrintsTheUsageOfTheToolOrSubcommandOnStdout) {
    struct Case {
        std::vector<std::string> args;
        std::string usageLine;
        std::vector<std::string> mentions;
    };
    // Each case gives the arguments, the usage line that must appear as a whole line of stdout,
    // and words the help text must contain; -h and --help must give the same usage line.
    const Case cases[] = {
        {{"--help"},
         "Usage: zorvik-cli [OPTIONS] SUBCOMMAND",
         {"bars", "trend", "store", "--version", "Exit status"}},
        {{"-h"},
         "Usage: zorvik-cli [OPTIONS] SUBCOMMAND",
         {"bars", "trend", "store", "--version", "Exit status"}},
        {{"bars", "--help"},
         "Usage: zorvik-cli bars [OPTIONS]",
         {"--period", "--symbol", "--input", "--offline"}},
        {{"bars", "-h"},
         "Usage: zorvik-cli bars [OPTIONS]",
         {"--period", "--symbol", "--input", "--offline"}},
        {{"trend", "--help"},
         "Usage: zorvik-cli trend [OPTIONS]",
         {"--period", "--symbol", "--input", "--offline", "--shown"}},
        {{"trend", "-h"},
         "Usage: zorvik-cli trend [OPTIONS]",
         {"--period", "--symbol", "--input", "--offline", "--shown"}},
        {{"store", "--help"},
         "Usage: zorvik-cli store [OPTIONS] [SUBCOMMAND]",
         {"symbol,period,bars,oldest,newest,last_refresh", "export", "Exit status"}},
        {{"store", "export", "-h"}, "Usage: zorvik-cli store export [OPTIONS]", {"--symbol", "--period"}},
        // Help wins over missing or wrong options of the subcommand.
        {{"trend", "--input", "/nonexistent/reply.txt", "--help"}, "Usage: zorvik-cli trend [OPTIONS]", {}},
    };
    for (const Case& c : cases) {
        // Labels a failure by first and last argument, such as "store -h".
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        ProcessResult result = runCli(c.args);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, "");
        const std::vector<std::string> out = lines(result.out);
        // Whole-line match: the usage line must not be merely part of a longer line.
        EXPECT_NE(std::find(out.begin(), out.end(), c.usageLine), out.end()) << result.out;
        for (const std::string& word : c.mentions)
            EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
    // Bars has no --shown, and its help does not offer one.
    EXPECT_EQ(runCli({"bars", "--help"}).out.find("--shown"), std::string::npos);
}

TEST(CliUsage, VersionPrintsTheProjectVersionOnStdout) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--version"},
                                               {"bars", "--version"},
                                               {"store", "--version"},
                                               {"store", "export", "--version"},
                                               {"trend", "--version"},
                                               {"trend", "--period", "7m", "--version"}}) {
        SCOPED_TRACE(args.front() + " " + args.back());
        ProcessResult result = runCli(args);
        EXPECT_EQ(result.exitStatus, 0);
        // ZORVIK_VERSION comes from zorvik_version.h, so the expected text follows the project
        // version without editing the test.
        EXPECT_EQ(result.out, std::string("zorvik-cli ") + ZORVIK_VERSION + "\n");
        EXPECT_EQ(result.err, "");
    }
}

TEST(CliUsage, CommandLinesThatDoNotParseExitWithStatus2AndOneLineOnStderr) {
    const std::string input = fixturePath("sina_minute_sh000001_30.txt");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* mentions;  ///< what the message must name
    };
    // Cases cover unknown commands, options and stray words, duplicated or valueless options,
    // needing exactly one of --input and --symbol, symbol shape (sh or sz and six digits, with no
    // query, blank, quote or comma), --shown only for trend and only 0 to 100000, --count above 0,
    // --jobs 1 to 64 and --years 1 to 1000. Store alone takes no options, and export needs
    // --symbol and --period and refuses --input. The value 3000000000 does not fit an int, so the
    // message names --shown instead of the value.
    const Case cases[] = {
        {"no arguments", {}, "subcommand"},
        {"unknown command", {"candles", "--period", "day", "--input", input}, "candles"},
        {"unknown option of the tool", {"--colour", "bars", "--period", "day", "--input", input}, "--colour"},
        {"unknown option", {"bars", "--period", "day", "--input", input, "--colour", "red"}, "--colour"},
        {"stray word", {"bars", "--period", "day", "red", "--input", input}, "red"},
        {"unknown period", {"bars", "--period", "7m", "--input", input}, "7m"},
        {"missing period", {"bars", "--input", input}, "--period"},
        {"period twice", {"bars", "--period", "day", "--period", "week", "--input", input}, "--period"},
        {"option without value", {"bars", "--input", input, "--period"}, "--period"},
        {"no source", {"bars", "--period", "day"}, "--symbol"},
        {"both sources", {"bars", "--period", "day", "--input", input, "--symbol", "sh600519"}, "--input"},
        {"missing input file",
         {"bars", "--period", "day", "--input", "/nonexistent/reply.txt"},
         "/nonexistent"},
        {"input is a folder", {"bars", "--period", "day", "--input", ::testing::TempDir()}, "--input"},
        {"shown for bars", {"bars", "--period", "day", "--shown", "10", "--input", input}, "--shown"},
        {"shown not a number", {"trend", "--period", "day", "--shown", "ten", "--input", input}, "ten"},
        {"shown negative", {"trend", "--period", "day", "--shown", "-1", "--input", input}, "-1"},
        {"offline without symbol", {"bars", "--period", "day", "--offline", "--input", input}, "--offline"},
        {"store with a stray word", {"store", "everything"}, "everything"},
        {"store with an option", {"store", "--symbol", "sh600519"}, "--symbol"},
        {"export without symbol", {"store", "export", "--period", "day"}, "--symbol"},
        {"export without period", {"store", "export", "--symbol", "sh600519"}, "--period"},
        {"export of an unknown period", {"store", "export", "--symbol", "sh600519", "--period", "7m"}, "7m"},
        {"export of a saved reply",
         {"store", "export", "--symbol", "sh600519", "--period", "day", "--input", input},
         "--input"},
        {"a query inside the symbol",
         {"bars", "--period", "30m", "--symbol", "sh600000&scale=5"},
         "sh600000&scale=5"},
        {"a symbol with a space", {"bars", "--period", "day", "--symbol", "sh600 000"}, "sh600 000"},
        {"a symbol with a quote", {"trend", "--period", "day", "--symbol", "sh60000\""}, "six digits"},
        {"a symbol of another market", {"bars", "--period", "day", "--symbol", "hk000001"}, "hk000001"},
        {"a symbol of five digits", {"bars", "--period", "day", "--symbol", "sh60000"}, "sh60000"},
        {"a symbol with a comma", {"store", "export", "--symbol", "sh6000,0", "--period", "day"}, "sh6000,0"},
        {"shown beyond int",
         {"trend", "--period", "day", "--shown", "3000000000", "--input", input},
         "--shown"},
        // Every row of a table is made: values past the bound must not ask for them.
        {"shown past its bound",
         {"trend", "--period", "day", "--shown", "100001", "--input", input},
         "0 to 100000"},
        {"shown of billions for stored bars",
         {"trend", "--symbol", "sh000001", "--period", "day", "--offline", "--shown", "2000000000"},
         "0 to 100000"},
        {"count of none",
         {"bars", "--symbol", "sh000001", "--period", "day", "--offline", "--count", "0"},
         "--count"},
        {"jobs past their bound", {"scan", "--symbols", "sh000001", "--jobs", "65"}, "1 to 64"},
        {"years past their bound",
         {"backfill", "--symbol", "sh000001", "--period", "day", "--years", "1001"},
         "1 to 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult result = runCli(c.args);
        // Status 2 sets parse failures apart from status 1, used for runs that parse but find no
        // data.
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        // Exactly one line, so a message plus a help dump or a second error fails.
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
        EXPECT_EQ(result.err.rfind("zorvik-cli: ", 0), 0u) << result.err;
        // The single line must end in a newline, so the next shell prompt starts on its own line.
        EXPECT_EQ(result.err.back(), '\n');
    }
}

}  // namespace
}  // namespace zorvik
