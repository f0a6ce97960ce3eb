/*
 * Tests the search behind the lookup window without any widgets. wizardKey upper-cases ASCII
 * letters. searchDirectory returns the indices of records whose code or letter code starts with
 * the key. WizardList holds the matching entry texts with a selection that stays inside the list.
 * JPXX turns a selected entry's text back into a CurrentSecurity. entriesFor chains key and list
 * the way typed text flows.
 */
#include "lookup/wizard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

const CodeDirectory kDirectory = {
    {"000001", "平安银行", "PAYH"},
    {"399001", "深证成指", "SZCZ"},
    {"600519", "贵州茅台", "GZMT"},
    {"159915", "创业板ETF", "szcz"},  // letter code stored in lower case
    {"399006", "创业板指", "CYBZ"},
    {"601318", "中国平安", "ZGPA"},
    {"3", "短", "S"},  // fields shorter than most keys
};

std::vector<std::string> entriesFor(std::string_view typed) {
    return WizardList(kDirectory, wizardKey(typed)).entries();
}

TEST(WizardKey, UpperCasesAsciiLettersOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"s", "S"},     {"pa", "PA"},     {"Gz6", "GZ6"}, {"600519", "600519"},
        {"平a", "平A"}, {"\x1b", "\x1b"}, {"", ""},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(wizardKey(text), key) << text;
}

TEST(WizardSearch, ListsPrefixMatchesOfCodeOrLetterCodeInDirectoryOrder) {
    struct Case {
        std::string typed;
        std::vector<std::string> entries;
    };
    // An entry is code, name and letter code joined by single blanks. "3" matches three codes,
    // while "s" matches 399001 and "3" by letter code only. Matches must start a field and be no
    // longer than it.
    const std::vector<Case> cases = {
        {"6", {"600519 贵州茅台 GZMT", "601318 中国平安 ZGPA"}},
        {"s", {"399001 深证成指 SZCZ", "3 短 S"}},
        {"S", {"399001 深证成指 SZCZ", "3 短 S"}},
        {"szc", {"399001 深证成指 SZCZ"}},
        {"3990", {"399001 深证成指 SZCZ", "399006 创业板指 CYBZ"}},
        {"3", {"399001 深证成指 SZCZ", "399006 创业板指 CYBZ", "3 短 S"}},
        {"P", {"000001 平安银行 PAYH"}},
        {"ZGPAX", {}},  // longer than every field
        {"AYH", {}},    // inside a field, not at its start
        {"", {}},
        {"\r", {}},    // Enter typed on a panel
        {"\x1b", {}},  // Escape
    };
    for (const Case& c : cases) EXPECT_EQ(entriesFor(c.typed), c.entries) << c.typed;
}

TEST(WizardSearch, ReturnsDirectoryIndices) {
    // Indices 1 and 4 are 399001 and 399006 in kDirectory.
    EXPECT_EQ(searchDirectory(kDirectory, "3990"), (std::vector<std::size_t>{1, 4}));
    EXPECT_TRUE(searchDirectory({}, "6").empty());
}

TEST(WizardList, UpAndDownStayInsideTheList) {
    WizardList list(kDirectory, "3990");
    EXPECT_EQ(list.selected(), 0u);
    EXPECT_EQ(list.selectedText(), "399001 深证成指 SZCZ");
    list.moveDown();
    EXPECT_EQ(list.selectedText(), "399006 创业板指 CYBZ");
    list.moveDown();
    EXPECT_EQ(list.selected(), 1u);
    list.moveUp();
    EXPECT_EQ(list.selectedText(), "399001 深证成指 SZCZ");
    list.moveUp();
    EXPECT_EQ(list.selected(), 0u);
}

TEST(WizardList, AnEmptyListSelectsNothingAndPicksNothing) {
    // An empty key matches nothing, so there is no selection and JPXX gets empty text.
    WizardList list(kDirectory, "");
    list.moveDown();
    list.moveUp();
    EXPECT_EQ(list.selected(), std::nullopt);
    EXPECT_EQ(list.selectedText(), "");
    EXPECT_EQ(JPXX(list.selectedText()), std::nullopt);
}

TEST(Jpxx, TakesCodeAndNameFromTheEntryCutAtBlanks) {
    struct Case {
        std::string entry;
        std::optional<CurrentSecurity> picked;
    };
    // Length is counted in characters, not bytes: fewer than seven gives nothing, even when the
    // UTF-8 bytes are more. The code is the text before the first blank and the name the next
    // blank-separated field; "12" begins with 1, so its symbol gets "sz".
    const std::vector<Case> cases = {
        {"399001 深证成指 SZCZ", CurrentSecurity{"399001", "sz399001", "深证成指"}},
        {"600519 贵州茅台 GZMT", CurrentSecurity{"600519", "sh600519", "贵州茅台"}},
        {"600000 浦发 银行 PFYH", CurrentSecurity{"600000", "sh600000", "浦发"}},  // name cut at its blank
        {"600519 ", CurrentSecurity{"600519", "sh600519", ""}},                    // 7 characters
        {"123456", std::nullopt},                                                  // 6 characters
        {"1 上证指", std::nullopt},                                  // 5 characters although 11 bytes
        {"12 上证指数", CurrentSecurity{"12", "sz12", "上证指数"}},  // 7 characters
    };
    for (const Case& c : cases) {
        std::optional<CurrentSecurity> picked = JPXX(c.entry);
        ASSERT_EQ(picked.has_value(), c.picked.has_value()) << c.entry;
        if (!picked) continue;
        EXPECT_EQ(picked->code, c.picked->code) << c.entry;
        EXPECT_EQ(picked->symbol, c.picked->symbol) << c.entry;
        EXPECT_EQ(picked->name, c.picked->name) << c.entry;
    }
}

}  // namespace
}  // namespace zorvik
