/*
 * Tests the snapshot folder helpers. isListedSnapshot and isPlainFileName judge names alone;
 * listSnapshots and folderHasAnyFile read the folder; saveSnapshotBytes and deleteSnapshot change
 * it. Save and delete return an empty optional on success and a value holding the reason
 * otherwise. The fixture gives each test a fresh temporary data directory, derives the folder from
 * it with picFolder and leaves the folder uncreated.
 */
#include "archive/snapshot_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "storage/atomic_file.h"
#include "support/temp_folder.h"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

class SnapshotFolder : public ::testing::Test {
protected:
    // Only the folder's path is derived here; tests can start with no folder.
    void SetUp() override { m_pic = picFolder(m_dataDir); }
    void touch(const std::string& name) {
        // Creates the folder on demand, then writes a one-byte file.
        fs::create_directories(m_pic);
        std::ofstream(m_pic / name) << "x";
    }

    TempFolder m_temp;
    // Declared after m_temp so that member is already built when this one reads its path.
    const fs::path m_dataDir = m_temp.path();
    fs::path m_pic;
};

TEST(IsListedSnapshot, NeedsPngAndMoreThanTenCharacters) {
    struct Case {
        const char* name;
        bool listed;
    };
    // Lengths are counted in characters, not bytes, and more than ten are needed. The extension
    // must be png in any letter case, and nothing may follow it.
    const std::vector<Case> cases = {
        {"上证指数_000001_日线_2025-3-7_.png", true},
        {"a.png", false},
        {"_.png", false},
        {"abcdef.png", false},      // exactly 10 characters
        {"abcdefg.png", true},      // 11
        {"上证指数_1.png", false},  // 10 characters although 18 bytes
        {"上证指数_12.png", true},
        {"上证指数_000001_日线_2025-3-7_.bmp", false},
        {"上证指数_000001_日线_2025-3-7_.PNG", true},
        {"上证指数_000001_日线_2025-3-7_.png.tmp-ab12cd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isListedSnapshot(c.name), c.listed) << c.name;
}

TEST(IsPlainFileName, RefusesFolderParts) {
    EXPECT_TRUE(isPlainFileName("上证指数_000001_日线_2025-3-7_.png"));
    EXPECT_TRUE(isPlainFileName("a..b_.png"));
    // Refused: empty, a single or double dot, and any slash or backslash. Two dots inside a name
    // are allowed.
    for (const char* bad : {"", ".", "..", "../x_.png", "a/b_.png", "a\\b_.png"}) {
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    }
}

TEST_F(SnapshotFolder, ListsOnlyQualifyingRegularFiles) {
    // A missing folder gives an empty list and no file, not an error.
    EXPECT_TRUE(listSnapshots(m_pic).empty());
    EXPECT_FALSE(folderHasAnyFile(m_pic));
    fs::create_directories(m_pic);
    EXPECT_FALSE(folderHasAnyFile(m_pic));

    // A name too short to list still counts as a file here.
    touch("_.png");
    EXPECT_TRUE(folderHasAnyFile(m_pic));
    EXPECT_TRUE(listSnapshots(m_pic).empty());

    touch("上证指数_000001_日线_2025-3-7_.png");
    touch("深证成指_399001_月线_2025-2-28_.png");
    touch("a.png");
    touch("上证指数_000001_日线_2025-3-7_.bmp");
    // A directory is skipped by the listing even when its name qualifies.
    fs::create_directories(m_pic / "folder_named_like_.png");

    std::vector<std::string> expected;
    // The expected names are built in directory iteration order, since the listing keeps that
    // order.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_pic)) {
        std::string name = entry.path().filename().string();
        if (name == "上证指数_000001_日线_2025-3-7_.png" || name == "深证成指_399001_月线_2025-2-28_.png") {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(listSnapshots(m_pic), expected);  // listing order, not sorted
}

TEST_F(SnapshotFolder, SaveCreatesTheFolderAndReplacesTheSameName) {
    const std::string name = "上证指数_000001_日线_2025-3-7_.png";
    // The save creates the missing folder itself.
    EXPECT_EQ(saveSnapshotBytes(m_pic, name, "first"), std::nullopt);
    EXPECT_EQ(readWholeFile(m_pic / name), "first");
    EXPECT_EQ(saveSnapshotBytes(m_pic, name, "second"), std::nullopt);
    EXPECT_EQ(readWholeFile(m_pic / name), "second");
    EXPECT_EQ(listSnapshots(m_pic), std::vector<std::string>{name});  // no temporary file left
}

TEST_F(SnapshotFolder, SaveReportsWhyNothingWasWritten) {
    EXPECT_TRUE(saveSnapshotBytes(m_pic, "../escape_.png", "x").has_value());
    // The refused name must not create a file outside the folder either.
    EXPECT_FALSE(fs::exists(m_dataDir / "escape_.png"));
    // A plain file where the folder should be.
    std::ofstream(m_pic) << "x";
    EXPECT_TRUE(saveSnapshotBytes(m_pic, "上证指数_000001_日线_2025-3-7_.png", "x").has_value());
}

TEST_F(SnapshotFolder, DeleteRemovesOnlyAPlainNamedFile) {
    touch("上证指数_000001_日线_2025-3-7_.png");
    std::ofstream(m_dataDir / "outside_.png") << "x";
    // A name that leaves the folder is refused, and the file outside it survives.
    EXPECT_TRUE(deleteSnapshot(m_pic, "../outside_.png").has_value());
    EXPECT_TRUE(fs::exists(m_dataDir / "outside_.png"));
    EXPECT_TRUE(deleteSnapshot(m_pic, "..").has_value());
    // A missing file is reported, not passed over silently.
    EXPECT_TRUE(deleteSnapshot(m_pic, "missing_000001_日线_.png").has_value());

    EXPECT_EQ(deleteSnapshot(m_pic, "上证指数_000001_日线_2025-3-7_.png"), std::nullopt);
    // Deleting the only file leaves the folder empty.
    EXPECT_FALSE(folderHasAnyFile(m_pic));
}

}  // namespace
}  // namespace zorvik
