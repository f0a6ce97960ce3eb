/*
 * Tests firstLine, writeFileAtomically and readWholeFile. writeFileAtomically returns nullopt on
 * success or a non-empty reason, and must leave either the old or the new content plus no
 * temporary file in the folder; readWholeFile returns nullopt for a missing file. The fixture
 * gives each test its own temporary folder, and namesInDir lists it to catch leftover temporary
 * files.
 */
#include "storage/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    // Writes directly with an ofstream, so the starting content does not depend on the code under
    // test.
    void put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> namesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename());
        return names;
    }

    TempFolder m_temp;
    // m_dir is initialized from m_temp, which works only because m_temp is declared first and so
    // constructed first.
    const fs::path m_dir = m_temp.path();
};

TEST(FirstLine, EndsAtTheFirstCrOrLf) {
    struct Case {
        std::string content;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a|b|\r\nc|\r\n", "a|b|"}, {"a|\nc|", "a|"},   {"a|\rc|", "a|"},
        {"no break", "no break"},   {"\r\nsecond", ""}, {"", ""},
    };
    // Content cut at the first CR or LF, so a leading "\r\n" or empty content gives an empty line.
    for (const Case& c : cases) EXPECT_EQ(firstLine(c.content), c.line) << c.content;
}

TEST_F(AtomicFile, ReadsBackExactlyTheBytesWritten) {
    // The explicit length 7 keeps the embedded NUL, which a plain C string would cut at.
    const std::string bytes("\xC9\xCF\0\r\n|$", 7);
    EXPECT_EQ(writeFileAtomically(m_dir / "my.txt", bytes), std::nullopt);
    EXPECT_EQ(readWholeFile(m_dir / "my.txt"), bytes);
}

TEST_F(AtomicFile, ReplacesTheContentOfAnExistingFileAndLeavesNoTemporaryFile) {
    put(m_dir / "my.txt", "old content that is longer than the new one");
    EXPECT_EQ(writeFileAtomically(m_dir / "my.txt", "new"), std::nullopt);
    EXPECT_EQ(readWholeFile(m_dir / "my.txt"), "new");
    EXPECT_EQ(namesInDir(), std::vector<std::string>{"my.txt"});
}

TEST_F(AtomicFile, GivesTheFileTheUsualPermissions) {
    // With umask 022 the expected mode is 0644; the umask is restored before the permissions are
    // checked.
    mode_t old = umask(022);
    EXPECT_EQ(writeFileAtomically(m_dir / "my.txt", "x"), std::nullopt);
    umask(old);
    EXPECT_EQ(fs::status(m_dir / "my.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                              fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicFile, ReportsAFolderThatCannotHoldTheFile) {
    put(m_dir / "plain", "a file, not a folder");
    const std::vector<fs::path> paths = {
        m_dir / "missing" / "my.txt",
        m_dir / "plain" / "my.txt",
    };
    for (const fs::path& path : paths) {
        std::optional<std::string> reason = writeFileAtomically(path, "x");
        ASSERT_TRUE(reason.has_value()) << path;
        EXPECT_FALSE(reason->empty());
    }
    // The missing parent folder is not created, and a plain file standing where the folder should
    // be keeps its content.
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
    EXPECT_EQ(readWholeFile(m_dir / "plain"), "a file, not a folder");
}

// A write that fails half-way (here: the file size limit, which binds root
// too) must leave the old file as it was and remove the temporary file.
TEST_F(AtomicFile, AFailedWriteLeavesTheOldFileIntact) {
    put(m_dir / "my.txt", "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A 1024-byte limit against a 4096-byte write makes the write fail part-way.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::optional<std::string> reason = writeFileAtomically(m_dir / "my.txt", std::string(4096, 'n'));

    // Limit and handler are restored before any check, so later writes and tests run without the
    // small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(reason.has_value());
    EXPECT_EQ(readWholeFile(m_dir / "my.txt"), "old");
    EXPECT_EQ(namesInDir(), std::vector<std::string>{"my.txt"});
}

TEST_F(AtomicFile, ReadingAMissingFileGivesNothing) {
    EXPECT_EQ(readWholeFile(m_dir / "absent.txt"), std::nullopt);
}

}  // namespace
}  // namespace zorvik
