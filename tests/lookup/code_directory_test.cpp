/*
 * Tests reading the code directory. parseDirectoryLine cuts records at '$' and fields at ','.
 * parseDirectoryFile decodes GBK and parses only the first line. The embedded copy is checked for
 * the shape of every record. The Dmjx fixture runs DMJX on a temporary folder with a fake
 * downloader that records each URL asked for. An existing dmjx.txt is read as it is; otherwise a
 * download holding a complete record is saved; otherwise the embedded copy is written and used.
 */
#include "lookup/code_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lookup/embedded_directory.h"
#include "storage/atomic_file.h"
#include "storage/text_codec.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

const std::string kExampleLine = "000001,上证指数,SZZS$399001,深证成指,SZCZ$";
const CodeRecord kShIndex{"000001", "上证指数", "SZZS"};
const CodeRecord kSzIndex{"399001", "深证成指", "SZCZ"};
const std::string kUrl = "http://127.0.0.1:8765";

TEST(ParseDirectoryLine, CutsRecordsAtDollarAndFieldsAtComma) {
    struct Case {
        const char* what;
        std::string line;
        CodeDirectory records;
    };
    // A record needs its closing '$': text with none gives nothing, and a last record without one
    // is dropped. Missing fields are left empty, extra ones ignored, and a lone '$' gives one
    // record with all fields empty.
    const std::vector<Case> cases = {
        {"example", kExampleLine, {kShIndex, kSzIndex}},
        {"last record without its dollar", "000001,上证指数,SZZS$399001,深证成指,SZCZ", {kShIndex}},
        {"empty line", "", {}},
        {"no dollar", "<html>404 Not Found</html>", {}},
        {"missing and extra fields", "600519$1,a,B,extra$", {{"600519", "", ""}, {"1", "a", "B"}}},
        {"empty record", "$", {{"", "", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDirectoryLine(c.line), c.records) << c.what;
}

TEST(ParseDirectoryFile, ReadsOnlyTheFirstGbkLine) {
    // The record after the CRLF is never parsed.
    EXPECT_EQ(parseDirectoryFile(utf8ToGbk(kExampleLine + "\r\n600519,贵州茅台,GZMT$")),
              (CodeDirectory{kShIndex, kSzIndex}));
}

TEST(EmbeddedDirectory, HoldsEveryShareWithItsLetterCode) {
    CodeDirectory directory = parseDirectoryFile(zorvik_embedded_directory());
    ASSERT_GT(directory.size(), 5000u);
    auto has = [&](const CodeRecord& record) {
        return std::ranges::find(directory, record) != directory.end();
    };
    EXPECT_TRUE(has({"000001", "平安银行", "PAYH"}));
    EXPECT_TRUE(has({"600900", "长江电力", "CJDL"}));
    EXPECT_TRUE(has({"600132", "重庆啤酒", "CQPJ"}));
    EXPECT_TRUE(has({"002839", "张家港行", "ZJGH"}));
    // Every code is a share's six digits (no index), every letter code upper-case.
    for (const CodeRecord& record : directory) {
        EXPECT_EQ(record.code.size(), 6u) << record.code;
        EXPECT_TRUE(std::ranges::all_of(record.code, [](char c) { return c >= '0' && c <= '9'; }))
            << record.code;
        EXPECT_FALSE(record.name.empty()) << record.code;
        EXPECT_FALSE(record.abbrev.empty()) << record.code;
        EXPECT_TRUE(std::ranges::all_of(
            record.abbrev, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
            << record.code << " " << record.abbrev;
    }
}

class Dmjx : public ::testing::Test {
protected:
    // m_dir is already set from m_temp here, because m_temp is declared before it.
    void SetUp() override { m_path = m_dir / "dmjx.txt"; }
    // A downloader answering every URL with `reply`, remembering what it was asked.
    Downloader answering(std::optional<std::string> reply) {
        // The reply is captured by value; each URL is stored so tests can check whether, and what,
        // was requested.
        return [this, reply](const std::string& url) {
            m_asked.push_back(url);
            return reply;
        };
    }
    std::vector<std::string> namesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename());
        return names;
    }

    TempFolder m_temp;
    const fs::path m_dir = m_temp.path();
    fs::path m_path;
    std::vector<std::string> m_asked;
};

TEST_F(Dmjx, AnExistingFileIsReadAndNeverReplaced) {
    struct Case {
        const char* what;
        std::string content;
        CodeDirectory records;
    };
    const std::vector<Case> cases = {
        {"example", utf8ToGbk(kExampleLine), {kShIndex, kSzIndex}},
        {"empty", "", {}},
        {"error page", "<html>404</html>", {}},
    };
    for (const Case& c : cases) {
        // The file is overwritten every case. Even an empty file or an error page is kept as it
        // is, and the downloader is never asked.
        std::ofstream(m_path, std::ios::binary) << c.content;
        EXPECT_EQ(DMJX(m_dir, kUrl, answering(utf8ToGbk(kExampleLine))), c.records) << c.what;
        EXPECT_EQ(readWholeFile(m_path), c.content) << c.what;
    }
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(Dmjx, AMissingFileIsDownloadedWhenTheBodyHoldsARecord) {
    const std::string body = utf8ToGbk(kExampleLine);
    EXPECT_EQ(DMJX(m_dir, kUrl, answering(body)), (CodeDirectory{kShIndex, kSzIndex}));
    // The request is the base URL with "/zorvik/dmjx.txt" appended.
    EXPECT_EQ(m_asked, std::vector<std::string>{kUrl + "/zorvik/dmjx.txt"});
    EXPECT_EQ(readWholeFile(m_path), body);
    // Only dmjx.txt is left in the folder, with no leftover file from writing it.
    EXPECT_EQ(namesInDir(), std::vector<std::string>{"dmjx.txt"});
}

TEST_F(Dmjx, WithoutAUsableDownloadTheEmbeddedCopyIsWrittenAndUsed) {
    const CodeDirectory embedded = parseDirectoryFile(zorvik_embedded_directory());
    struct Case {
        const char* what;
        std::optional<std::string> url;
        std::optional<std::string> reply;
        std::size_t asked;
    };
    // No URL means no request. A failed transfer, an error page, an empty body and a record
    // without its '$' all parse to zero records, so each falls back to the embedded copy.
    const std::vector<Case> cases = {
        {"no URL", std::nullopt, utf8ToGbk(kExampleLine), 0},
        {"failed download", kUrl, std::nullopt, 1},
        {"error page", kUrl, std::string("<html><body>404 Not Found</body></html>"), 1},
        {"empty body", kUrl, std::string(), 1},
        {"record cut off", kUrl, utf8ToGbk("000001,上证指数,SZZS"), 1},
    };
    for (const Case& c : cases) {
        fs::remove(m_path);
        m_asked.clear();
        EXPECT_EQ(DMJX(m_dir, c.url, answering(c.reply)), embedded) << c.what;
        EXPECT_EQ(m_asked.size(), c.asked) << c.what;
        // The written file holds the embedded bytes exactly.
        EXPECT_EQ(readWholeFile(m_path), std::string(zorvik_embedded_directory())) << c.what;
        EXPECT_EQ(namesInDir(), std::vector<std::string>{"dmjx.txt"}) << c.what;
    }
}

TEST_F(Dmjx, AFolderThatCannotBeWrittenStillGivesADirectory) {
    // A plain file stands where the folder should be, so nothing can be written inside it. The
    // download is still parsed and returned, the embedded copy is used when the download fails,
    // and the file is left untouched.
    std::ofstream(m_dir / "plain") << "not a folder";
    const fs::path unwritable = m_dir / "plain";
    EXPECT_EQ(DMJX(unwritable, kUrl, answering(utf8ToGbk(kExampleLine))),
              (CodeDirectory{kShIndex, kSzIndex}));
    EXPECT_EQ(DMJX(unwritable, kUrl, answering(std::nullopt)),
              parseDirectoryFile(zorvik_embedded_directory()));
    EXPECT_EQ(readWholeFile(m_dir / "plain"), "not a folder");
}

}  // namespace
}  // namespace zorvik
