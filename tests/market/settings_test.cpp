/*
 * Tests readSettings, which takes the service URLs and the data folder from environment variables
 * or fixed defaults. It also tests chooseDataDir, which picks the data folder from a DataDirFacts
 * value. The fixture clears each variable readSettings reads and sets HOME to a new scratch folder
 * before every test. Afterwards it puts back the values it saved. The table-driven chooseDataDir
 * cases fix the order of choice. The fixture tests also check that readSettings creates the
 * per-user folder it picks.
 */
#include "market/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

namespace zorvik {
namespace {

namespace fs = std::filesystem;

// Sets the variables readSettings reads for one test and restores them
// afterwards; HOME and XDG_DATA_HOME point into a fresh scratch folder, so no
// test creates folders in the real home.
class SettingsEnvironment : public ::testing::Test {
protected:
    // SetUp clears and TearDown restores exactly these names. A variable that readSettings reads
    // but that is not listed here would reach the tests from the surrounding environment.
    static constexpr const char* kNames[] = {"ZORVIK_SINA_URL",
                                             "ZORVIK_TENCENT_URL",
                                             "ZORVIK_QUOTE_URL",
                                             "ZORVIK_DIRECTORY_URL",
                                             "ZORVIK_DATA_DIR",
                                             "XDG_DATA_HOME",
                                             "HOME"};

    void SetUp() override {
        for (const char* name : kNames) {
            // Only variables that were set are saved. This lets TearDown tell a variable that was
            // absent, which it unsets, from one whose value it must put back.
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            unsetenv(name);
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name make the folder unique per run and per test. remove_all
        // first clears anything left by an earlier run that ended before TearDown.
        m_scratch = fs::temp_directory_path() /
                    ("zorvik-settings-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(m_scratch);
        fs::create_directories(m_scratch / "home");
        // HOME is set after all listed variables were cleared. A test therefore starts with HOME
        // as the only one of them set, and XDG_DATA_HOME stays unset unless the test sets it.
        setenv("HOME", (m_scratch / "home").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : kNames) {
            auto saved = m_saved.find(name);
            if (saved != m_saved.end()) {
                setenv(name, saved->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        // Runs after the variables are restored and removes the scratch folder, with anything
        // readSettings created inside it.
        fs::remove_all(m_scratch);
    }

    const fs::path& scratch() const { return m_scratch; }

private:
    std::map<std::string, std::string> m_saved;
    fs::path m_scratch;
};

// With nothing set, both service URLs are the defaults and the directory URL is absent. The
// writable program folder made here becomes the data folder.
TEST_F(SettingsEnvironment, DefaultsAreTheRealServicesAndTheExecutableFolder) {
    const fs::path program = scratch() / "unpacked";
    fs::create_directories(program);
    Settings settings = readSettings(program);
    EXPECT_EQ(settings.sinaUrl, "https://money.finance.sina.com.cn");
    EXPECT_EQ(settings.tencentUrl, "https://proxy.finance.qq.com");
    EXPECT_FALSE(settings.directoryUrl.has_value());
    EXPECT_EQ(settings.dataDir, program);
}

// One trailing slash is stripped from each URL, and a URL without one is kept as it is. The data
// folder comes from ZORVIK_DATA_DIR, whatever program folder is passed.
TEST_F(SettingsEnvironment, VariablesReplaceDefaultsWithoutOneTrailingSlash) {
    setenv("ZORVIK_SINA_URL", "http://127.0.0.1:8001/", 1);
    setenv("ZORVIK_TENCENT_URL", "http://127.0.0.1:8002", 1);
    setenv("ZORVIK_QUOTE_URL", "http://127.0.0.1:8004/", 1);
    setenv("ZORVIK_DIRECTORY_URL", "http://127.0.0.1:8003/", 1);
    setenv("ZORVIK_DATA_DIR", "/tmp/zorvik-data", 1);
    Settings settings = readSettings("/opt/zorvik/bin");
    EXPECT_EQ(settings.sinaUrl, "http://127.0.0.1:8001");
    EXPECT_EQ(settings.tencentUrl, "http://127.0.0.1:8002");
    EXPECT_EQ(settings.quoteUrl, "http://127.0.0.1:8004");
    EXPECT_EQ(settings.directoryUrl, "http://127.0.0.1:8003");
    EXPECT_EQ(settings.dataDir, fs::path("/tmp/zorvik-data"));
}

// An empty value counts as unset, so every result matches the defaults test.
TEST_F(SettingsEnvironment, EmptyVariablesKeepTheDefaults) {
    const fs::path program = scratch() / "unpacked";
    fs::create_directories(program);
    for (const char* name :
         {"ZORVIK_SINA_URL", "ZORVIK_TENCENT_URL", "ZORVIK_DIRECTORY_URL", "ZORVIK_DATA_DIR"})
        setenv(name, "", 1);
    Settings settings = readSettings(program);
    EXPECT_EQ(settings.sinaUrl, "https://money.finance.sina.com.cn");
    EXPECT_EQ(settings.tencentUrl, "https://proxy.finance.qq.com");
    EXPECT_FALSE(settings.directoryUrl.has_value());
    EXPECT_EQ(settings.dataDir, program);
}

// As the case names show, the facts are given by position: the data variable, the program folder,
// whether it can be written, whether it is an installation, XDG_DATA_HOME and HOME. The order of
// choice follows. A nonempty variable wins. Next comes a writable program folder that is not an
// installation. Next an absolute XDG_DATA_HOME with zorvik appended, then
// HOME/.local/share/zorvik. With neither, the program folder itself is used.
TEST(ChooseDataDir, FollowsTheVariableThenTheProgramFolderThenThePerUserFolder) {
    struct Case {
        const char* name;
        DataDirFacts facts;
        const char* expected;
    };
    const Case cases[] = {
        {"variable wins over a writable folder",
         {"/srv/data", "/home/u/zorvik", true, false, "/x", "/home/u"},
         "/srv/data"},
        {"variable wins over an installation",
         {"/srv/data", "/usr/bin", false, true, "", "/home/u"},
         "/srv/data"},
        {"writable unpacked folder",
         {"", "/home/u/zorvik", true, false, "/home/u/.xdg", "/home/u"},
         "/home/u/zorvik"},
        {"read-only folder: XDG_DATA_HOME",
         {"", "/opt/z/bin", false, false, "/home/u/.xdg", "/home/u"},
         "/home/u/.xdg/zorvik"},
        {"read-only folder without XDG_DATA_HOME: HOME",
         {"", "/opt/z/bin", false, false, "", "/home/u"},
         "/home/u/.local/share/zorvik"},
        {"installation writable by root",
         {"", "/usr/local/bin", true, true, "", "/root"},
         "/root/.local/share/zorvik"},
        {"relative XDG_DATA_HOME is ignored",
         {"", "/opt/z/bin", false, true, "xdg", "/home/u"},
         "/home/u/.local/share/zorvik"},
        {"no HOME and no XDG_DATA_HOME", {"", "/opt/z/bin", false, true, "", ""}, "/opt/z/bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseDataDir(c.facts), fs::path(c.expected)) << c.name;
}

// prefix/bin can be written here, yet the share/zorvik folder beside it leads readSettings to the
// per-user folder, which it creates. That folder is under XDG_DATA_HOME first, then under HOME's
// .local/share once that variable is unset. ZORVIK_DATA_DIR overrides both.
TEST_F(SettingsEnvironment, AnInstalledProgramKeepsItsFilesInACreatedPerUserFolder) {
    // The layout cmake --install makes: <prefix>/bin beside <prefix>/share/zorvik.
    const fs::path prefix = scratch() / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "zorvik");
    setenv("XDG_DATA_HOME", (scratch() / "xdg").c_str(), 1);
    Settings settings = readSettings(prefix / "bin");
    EXPECT_EQ(settings.dataDir, scratch() / "xdg" / "zorvik");
    EXPECT_TRUE(fs::is_directory(settings.dataDir));

    unsetenv("XDG_DATA_HOME");
    settings = readSettings(prefix / "bin");
    EXPECT_EQ(settings.dataDir, scratch() / "home" / ".local" / "share" / "zorvik");
    EXPECT_TRUE(fs::is_directory(settings.dataDir));

    setenv("ZORVIK_DATA_DIR", (scratch() / "chosen").c_str(), 1);
    EXPECT_EQ(readSettings(prefix / "bin").dataDir, scratch() / "chosen");
}

TEST_F(SettingsEnvironment, AProgramFolderThatCannotBeWrittenIsNotTheDataFolder) {
    // A folder that does not exist cannot be written even by root.
    const fs::path program = scratch() / "gone" / "bin";
    // The missing program folder counts as unwritable. readSettings falls back to
    // .local/share/zorvik under the scratch HOME and creates it.
    Settings settings = readSettings(program);
    EXPECT_EQ(settings.dataDir, scratch() / "home" / ".local" / "share" / "zorvik");
    EXPECT_TRUE(fs::is_directory(settings.dataDir));
}

}  // namespace
}  // namespace zorvik
