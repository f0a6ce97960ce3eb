/*
 * Tests for DecodeText, which turns fetched bytes into UTF-8 text under a given Charset. Under
 * Gb2312, multi-byte pairs become the expected characters, ASCII passes through and an undecodable
 * byte becomes one kReplacement marker. Under Utf8, well-formed text is kept and each ill-formed
 * part is replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "market/fetcher.h"
#include "support/fixture_file.h"

namespace zorvik {
namespace {

// The marker DecodeText writes in place of bytes it cannot decode, so a failure stays visible in
// the text instead of being dropped.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(DecodeText, Gb2312BytesDecodeToTheSameChineseCharacters) {
    // "上证指数" and "沪深300" in GBK bytes.
    EXPECT_EQ(DecodeText("\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD", Charset::Gb2312), "上证指数");
    EXPECT_EQ(DecodeText("\xBB\xA6\xC9\xEE"
                         "300",
                         Charset::Gb2312),
              "沪深300");
    // ASCII bytes are the same under Gb2312, so JSON punctuation and dates come through unchanged.
    EXPECT_EQ(DecodeText("[{\"day\":\"2024-01-02\"}]", Charset::Gb2312), "[{\"day\":\"2024-01-02\"}]");
    EXPECT_EQ(DecodeText("", Charset::Gb2312), "");

    // A whole recorded error page must decode so that its phrases can be found in it.
    std::string page = DecodeText(fixtureBytes("html_404_gbk.txt"), Charset::Gb2312);
    EXPECT_NE(page.find("页面没有找到"), std::string::npos);
    EXPECT_NE(page.find("抱歉，您访问的页面不存在"), std::string::npos);
}

// A byte that can never start a pair, and a lead byte cut off at the end, each become one marker,
// and the bytes around them are kept.
TEST(DecodeText, Gb2312BytesThatDoNotDecodeAreMarkedNotDropped) {
    EXPECT_EQ(DecodeText("a\xFF"
                         "b",
                         Charset::Gb2312),
              "a" + kReplacement + "b");
    EXPECT_EQ(DecodeText("ab\xC9", Charset::Gb2312), "ab" + kReplacement);
}

// A cut sequence gives one marker for the whole cut part, while forms that can never be valid give
// one marker per byte. So the two-byte overlong form gives two markers, the surrogate three and
// the four-byte value above the range four.
TEST(DecodeText, Utf8KeepsWellFormedTextAndReplacesEachIllFormedPart) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"上证指数 \xF0\x9F\x93\x88", "上证指数 \xF0\x9F\x93\x88"},
        {"a\xFF"
         "b",
         "a" + kReplacement + "b"},
        {"a\xE4\xB8"
         "b",
         "a" + kReplacement + "b"},                                    // cut three-byte sequence
        {"\xC0\xAF", kReplacement + kReplacement},                     // overlong '/'
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // surrogate
        {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
        {"\x80"
         "x",
         kReplacement + "x"},
        {"end\xE4", "end" + kReplacement},
    };
    // Streaming the input bytes into the failure message shows which case failed.
    for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes, Charset::Utf8), c.expected) << c.bytes;
}

}  // namespace
}  // namespace zorvik
