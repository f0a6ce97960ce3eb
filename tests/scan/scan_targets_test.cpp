/*
 * Tests the three ways of building scan targets, each a symbol, code and name, from watchlist
 * records, from a symbol list and from the whole code directory. The directory supplies missing
 * codes and names, and in each list a symbol that repeats keeps only its first occurrence.
 * splitSymbolList turns comma-separated text into symbols.
 */
#include "scan/scan_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watchlist/watchlist_line.h"

namespace zorvik {
namespace {

// Code 600519 appears twice with different names; every expected list shows the first name, 贵州茅台.
const CodeDirectory kDirectory = {
    {"000001", "平安银行", "PAYH"},
    {"600519", "贵州茅台", "GZMT"},
    {"399001", "深证成指", "SZCZ"},
    {"600519", "茅台重复", "MTCF"},
};

std::vector<std::string> describe(const std::vector<ScanTarget>& targets) {
    std::vector<std::string> lines;
    for (const ScanTarget& t : targets) lines.push_back(t.symbol + "|" + t.code + "|" + t.name);
    return lines;
}

TEST(ScanTargets, WatchlistRecordsNameTheirSecuritiesAndTheDirectoryFillsGaps) {
    // A damaged line: a record without a name, one without a symbol, one cut
    // short, a repeated symbol and a last record without its closing "|".
    const auto records = parseWatchlistLine(
        "000001,上证指数,sh000001|600519,,sh600519|000001,平安,|399001|000001,再次,sh000001|,,sz000001|"
        "600000,浦发,sh600000");
    // The record without a name takes the directory name, the one without a symbol stays with an
    // empty symbol, the cut-short "399001" and the repeated sh000001 are dropped, ",,sz000001"
    // gets code and name, and the record without its closing "|" is dropped.
    EXPECT_EQ(describe(watchlistTargets(records, kDirectory)),
              (std::vector<std::string>{"sh000001|000001|上证指数", "sh600519|600519|贵州茅台",
                                        "|000001|平安", "sz000001|000001|平安银行"}));
}

TEST(ScanTargets, SymbolsAreNamedFromTheDirectoryOnce) {
    const std::vector<std::string> symbols = {"sz000001", "sh000001", "sh600519",
                                              "sz000001", "bad",      "sh688999"};
    // The second sz000001 is dropped; sh000001 gets no name since the directory's 000001 is the sz
    // security; "bad" keeps empty fields and sh688999 gets a code but no name.
    EXPECT_EQ(describe(symbolTargets(symbols, kDirectory)),
              (std::vector<std::string>{"sz000001|000001|平安银行", "sh000001|000001|",
                                        "sh600519|600519|贵州茅台", "bad||", "sh688999|688999|"}));
}

TEST(ScanTargets, TheWholeDirectoryUnderItsMarketSymbols) {
    // Each code gets its market prefix, 60 codes under sh and the others here under sz, and the
    // duplicate 600519 appears once.
    EXPECT_EQ(describe(directoryTargets(kDirectory)),
              (std::vector<std::string>{"sz000001|000001|平安银行", "sh600519|600519|贵州茅台",
                                        "sz399001|399001|深证成指"}));
}

TEST(ScanTargets, SymbolListsSplitAtCommasWithoutBlanksOrEmptyPieces) {
    const struct {
        const char* text;
        std::vector<std::string> symbols;
    } cases[] = {
        {"sh000001,sz000001", {"sh000001", "sz000001"}},
        {" sh000001 , ,sz000001,", {"sh000001", "sz000001"}},
        {"", {}},
        {" , ", {}},
        {"one", {"one"}},
    };
    // Blanks around each piece are trimmed and empty pieces, including a trailing comma, are
    // dropped.
    for (const auto& c : cases) EXPECT_EQ(splitSymbolList(c.text), c.symbols) << c.text;
}

}  // namespace
}  // namespace zorvik
