/*
 * Tests the Watchlist record list. MYGU loads records from the first line of a GBK file. SAVE
 * writes them back and returns a reason string on failure. ADMY, deleteRecord and UPMY edit the
 * list in memory by symbol, keeping the newest record last. The WatchlistFile fixture gives each
 * test a temporary folder and writes UTF-8 case text to disk as GBK bytes.
 */
#include "watchlist/watchlist.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "storage/atomic_file.h"
#include "storage/text_codec.h"
#include "support/temp_folder.h"
#include "watchlist/index_records.h"
#include "watchlist/watchlist_line.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// Shares the code 000001 with kShIndex but has a different symbol, so tests can tell matching by
// code apart from matching by symbol.
const WatchRecord kSzBank{"000001", "平安银行", "sz000001"};

// CurrentSecurity takes code, symbol, name, while WatchRecord is code, name, symbol; this function
// reorders the fields between the two.
CurrentSecurity securityOf(const WatchRecord& record) {
    return {record.code, record.symbol, record.name};
}

class WatchlistFile : public ::testing::Test {
protected:
    void SetUp() override { m_path = m_dir / "my.txt"; }
    // Binary mode writes any \r\n in the content byte for byte.
    void putUtf8AsGbk(const std::string& utf8) { std::ofstream(m_path, std::ios::binary) << utf8ToGbk(utf8); }

    TempFolder m_temp;
    // Built from m_temp, which is declared earlier and is therefore constructed first.
    const fs::path m_dir = m_temp.path();
    fs::path m_path;
};

TEST_F(WatchlistFile, LoadsTheRecordsOfTheFirstLine) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<WatchRecord> records;
    };
    // Only the first line counts, and each record ends at a bar. A trailing piece without its bar
    // is dropped. An empty first line gives the default kShIndex list. Missing fields read as
    // empty strings and extra fields are ignored.
    const std::vector<Case> cases = {
        {"empty file", "", {kShIndex}},
        {"two records", "000001,上证指数,sh000001|399001,深证成指,sz399001|\r\n", {kShIndex, kSzIndex}},
        {"last record without its bar", "000001,上证指数,sh000001|399001,深证成指,sz399001", {kShIndex}},
        {"two lines", "399001,深证成指,sz399001|\r\n000001,上证指数,sh000001|\r\n", {kSzIndex}},
        {"no bar at all", "000001,上证指数,sh000001", {kShIndex}},
        {"line break first", "\r\n399001,深证成指,sz399001|", {kShIndex}},
        {"missing and extra fields", "600519|1,a,s,extra|", {{"600519", "", ""}, {"1", "a", "s"}}},
        {"empty record", "|", {{"", "", ""}}},
        {"empty fields", "a,,c|,b,|", {{"a", "", "c"}, {"", "b", ""}}},
    };
    for (const Case& c : cases) {
        putUtf8AsGbk(c.content);
        // The list starts out holding other records, so each case shows that MYGU replaces the
        // list rather than appending to it.
        Watchlist list({kSzBank, kSzIndex});
        list.MYGU(m_path);
        EXPECT_EQ(list.records(), c.records) << c.what;
    }
}

TEST_F(WatchlistFile, AMissingOrUnreadableFileGivesTheDefaultRecord) {
    Watchlist missing({kSzIndex});
    missing.MYGU(m_path);
    EXPECT_EQ(missing.records(), std::vector<WatchRecord>{kShIndex});

    // A folder cannot be opened as a file, and that failure must fall back to the default just as
    // a missing file does.
    fs::create_directory(m_path);  // a folder where the file should be
    Watchlist unreadable({kSzIndex});
    unreadable.MYGU(m_path);
    EXPECT_EQ(unreadable.records(), std::vector<WatchRecord>{kShIndex});
}

TEST_F(WatchlistFile, SavesOneGbkLineEndedByCrLf) {
    // nullopt means the save succeeded. A default-constructed list holds one record, with code
    // 000001 and symbol sh000001.
    ASSERT_EQ(Watchlist().SAVE(m_path), std::nullopt);
    EXPECT_EQ(readWholeFile(m_path), "000001,\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD,sh000001|\r\n");

    Watchlist two({kShIndex, kSzIndex});
    ASSERT_EQ(two.SAVE(m_path), std::nullopt);
    EXPECT_EQ(readWholeFile(m_path), utf8ToGbk("000001,上证指数,sh000001|399001,深证成指,sz399001|\r\n"));
    Watchlist loaded;
    loaded.MYGU(m_path);
    EXPECT_EQ(loaded.records(), two.records());
}

TEST_F(WatchlistFile, SaveIntoAFolderThatCannotBeWrittenReportsAndKeepsNothingHalfWritten) {
    // A regular file sits where the folder should be, so the save fails; the existing file must
    // stay as it was.
    std::ofstream(m_dir / "plain") << "not a folder";
    std::optional<std::string> reason = Watchlist().SAVE(m_dir / "plain" / "my.txt");
    EXPECT_TRUE(reason.has_value());
    EXPECT_EQ(readWholeFile(m_dir / "plain"), "not a folder");
}

TEST(WatchlistAdd, AddsBySymbolOnce) {
    Watchlist list;
    EXPECT_EQ(list.ADMY(securityOf(kSzIndex)), AddResult::Added);
    EXPECT_EQ(list.ADMY(securityOf(kSzIndex)), AddResult::AlreadyPresent);
    // Same code, other market: another security.
    EXPECT_EQ(list.ADMY(securityOf(kSzBank)), AddResult::Added);
    // Added records go after the default record that a new list starts with.
    EXPECT_EQ(list.records(), (std::vector<WatchRecord>{kShIndex, kSzIndex, kSzBank}));
}

TEST(WatchlistAdd, ReplacesTheFileSeparatorsInANameSoItSurvivesSaveAndLoad) {
    Watchlist list;
    list.ADMY({"600000", "sh600000", "浦发,银行|A"});
    // An ASCII comma or bar in a name becomes its full-width form, so the name can no longer split
    // a field or a record.
    EXPECT_EQ(list.records().back(), (WatchRecord{"600000", "浦发，银行｜A", "sh600000"}));
    std::string line = formatWatchlistLine(list.records());
    EXPECT_EQ(parseWatchlistLine(line), list.records());
}

TEST(WatchlistDelete, RemovesTheRecordOfTheSymbolAndNeverTheLastOne) {
    struct Case {
        const char* what;
        std::vector<WatchRecord> before;
        std::string symbol;
        bool removed;
        std::vector<WatchRecord> after;
    };
    // Matching is by symbol only, so a bare code removes nothing. The only record is never
    // removed, so the list never becomes empty.
    const std::vector<Case> cases = {
        {"same code, newer symbol", {kShIndex, kSzBank}, "sz000001", true, {kShIndex}},
        {"same code, older symbol", {kShIndex, kSzBank}, "sh000001", true, {kSzBank}},
        {"middle record", {kShIndex, kSzIndex, kSzBank}, "sz399001", true, {kShIndex, kSzBank}},
        {"not listed", {kShIndex, kSzIndex}, "sh600519", false, {kShIndex, kSzIndex}},
        {"code is no symbol", {kShIndex, kSzIndex}, "000001", false, {kShIndex, kSzIndex}},
        {"only record", {kSzIndex}, "sz399001", false, {kSzIndex}},
    };
    for (const Case& c : cases) {
        Watchlist list(c.before);
        EXPECT_EQ(list.deleteRecord(c.symbol), c.removed) << c.what;
        EXPECT_EQ(list.records(), c.after) << c.what;
    }
}

TEST(WatchlistMove, MovesTheClickedSymbolToTheNewestPlace) {
    struct Case {
        const char* what;
        std::vector<WatchRecord> before;
        WatchRecord clicked;
        bool moved;
        std::vector<WatchRecord> after;
    };
    // The clicked record moves to the end, the newest place. UPMY returns false when the record is
    // already last or not listed. A record that shares only its code with an older one is still
    // told apart from it.
    const std::vector<Case> cases = {
        {"oldest of three", {kShIndex, kSzIndex, kSzBank}, kShIndex, true, {kSzIndex, kSzBank, kShIndex}},
        {"same code as an older record",
         {kShIndex, kSzBank, kSzIndex},
         kSzBank,
         true,
         {kShIndex, kSzIndex, kSzBank}},
        {"already newest", {kShIndex, kSzIndex}, kSzIndex, false, {kShIndex, kSzIndex}},
        {"not listed", {kShIndex, kSzIndex}, {"600519", "贵州茅台", "sh600519"}, false, {kShIndex, kSzIndex}},
    };
    for (const Case& c : cases) {
        Watchlist list(c.before);
        EXPECT_EQ(list.UPMY(c.clicked), c.moved) << c.what;
        EXPECT_EQ(list.records(), c.after) << c.what;
    }
}

TEST(WatchlistLine, FormatsEveryRecordClosedByABar) {
    EXPECT_EQ(formatWatchlistLine(std::vector<WatchRecord>{kShIndex, kSzIndex}),
              "000001,上证指数,sh000001|399001,深证成指,sz399001|");
    // An empty list formats to an empty string, with no bar.
    EXPECT_EQ(formatWatchlistLine({}), "");
}

}  // namespace
}  // namespace zorvik
