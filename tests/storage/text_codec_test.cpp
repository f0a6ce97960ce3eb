#include "storage/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

TEST(TextCodec, ChineseTextSurvivesTheRoundTripThroughGbk) {
    const std::vector<std::string> texts = {
        "", "000001,上证指数,sh000001|", "深证成指 SZCZ", "，｜＄ＡＢＣ", "万科A",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(gbkToUtf8(utf8ToGbk(text)), text) << text;
    }
}

TEST(TextCodec, WritesTheGbkBytesOfChineseText) {
    EXPECT_EQ(utf8ToGbk("上证指数"), "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD");
    EXPECT_EQ(gbkToUtf8("\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD"), "上证指数");
}

TEST(TextCodec, ReplacesWhatCannotBeConvertedAndKeepsTheRest) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::vector<Case> fromGbk = {
        {"A\377B", "A\uFFFDB"},  // 0xFF starts no GBK character
        {"\xC9\xCF\xFF\xFF\xD6\xA4", "上\uFFFD\uFFFD证"},
        {"\xC9\xCF\xD6", "上\uFFFD"},  // cut in the middle of a character
    };
    for (const Case& c : fromGbk) EXPECT_EQ(gbkToUtf8(c.input), c.expected);

    const std::vector<Case> toGbk = {
        {"A😀B", "A?B"},                     // no GBK form
        {"上\xFF证", "\xC9\xCF?\xD6\xA4"},  // not UTF-8
        {"证\xE8\xAF", "\xD6\xA4?"},        // cut UTF-8 sequence at the end
        {"\350AB证", "?AB\xD6\xA4"},        // a broken lead (0xE8) keeps what follows
        {"A\257\257B", "A??B"},             // stray continuation bytes (0xAF)
    };
    for (const Case& c : toGbk) EXPECT_EQ(utf8ToGbk(c.input), c.expected);
}

TEST(TextCodec, ConvertsTextLongerThanOneBuffer) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "平安银行";
    EXPECT_EQ(gbkToUtf8(utf8ToGbk(text)), text);
}

}  // namespace
}  // namespace zorvik
