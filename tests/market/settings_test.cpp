#include "market/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace zorvik {
namespace {

// Sets the settings variables for one test and restores them afterwards.
class SettingsEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"ZORVIK_SINA_URL", "ZORVIK_TENCENT_URL", "ZORVIK_DIRECTORY_URL",
                                             "ZORVIK_DATA_DIR"};

    void SetUp() override {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            unsetenv(name);
        }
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
    }

private:
    std::map<std::string, std::string> m_saved;
};

TEST_F(SettingsEnvironment, DefaultsAreTheRealServicesAndTheExecutableFolder) {
    Settings settings = readSettings("/opt/zorvik/bin");
    EXPECT_EQ(settings.sinaUrl, "https://money.finance.sina.com.cn");
    EXPECT_EQ(settings.tencentUrl, "https://proxy.finance.qq.com");
    EXPECT_FALSE(settings.directoryUrl.has_value());
    EXPECT_EQ(settings.dataDir, std::filesystem::path("/opt/zorvik/bin"));
}

TEST_F(SettingsEnvironment, VariablesReplaceDefaultsWithoutOneTrailingSlash) {
    setenv("ZORVIK_SINA_URL", "http://127.0.0.1:8001/", 1);
    setenv("ZORVIK_TENCENT_URL", "http://127.0.0.1:8002", 1);
    setenv("ZORVIK_DIRECTORY_URL", "http://127.0.0.1:8003/", 1);
    setenv("ZORVIK_DATA_DIR", "/tmp/zorvik-data", 1);
    Settings settings = readSettings("/opt/zorvik/bin");
    EXPECT_EQ(settings.sinaUrl, "http://127.0.0.1:8001");
    EXPECT_EQ(settings.tencentUrl, "http://127.0.0.1:8002");
    EXPECT_EQ(settings.directoryUrl, "http://127.0.0.1:8003");
    EXPECT_EQ(settings.dataDir, std::filesystem::path("/tmp/zorvik-data"));
}

TEST_F(SettingsEnvironment, EmptyVariablesKeepTheDefaults) {
    for (const char* name : kNames) setenv(name, "", 1);
    Settings settings = readSettings("/opt/zorvik/bin");
    EXPECT_EQ(settings.sinaUrl, "https://money.finance.sina.com.cn");
    EXPECT_EQ(settings.tencentUrl, "https://proxy.finance.qq.com");
    EXPECT_FALSE(settings.directoryUrl.has_value());
    EXPECT_EQ(settings.dataDir, std::filesystem::path("/opt/zorvik/bin"));
}

}  // namespace
}  // namespace zorvik
