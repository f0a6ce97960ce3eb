/*
 * Tests readQuotes, which turns reply text into quotes for the symbols asked, a list of asked
 * symbols the reply did not know, and notes on the lines it skipped. It also tests quoteBatches
 * and quoteUrl, which split and check symbol lists for requests. Reply lines are built with
 * quoteLine from QuoteFields. Its defaults make one ordinary share line, and a case changes one
 * field at a time to make each fault. A quote must only ever go to the symbol whose own line and
 * code it carries.
 */
#include "quotes/quote_reader.h"

#include <gtest/gtest.h>

#include "market/fetcher.h"
#include "quote_lines.h"

namespace zorvik {
namespace {

// The reader on a table of lines: each case is one line in a reply that
// asked for its symbol, and either a quote or a skipped line with a note.
TEST(QuoteReader, ReadsATableOfLines) {
    // sound expects one quote for the symbol and no notes. unknown expects the symbol in
    // reply.unknown. A case that is neither must give exactly one note.
    struct Case {
        const char* name;
        std::string symbol;
        std::string line;
        bool sound;
        bool unknown = false;
    };
    // The default fields make the ordinary share line, the same one TakesEveryUsedFieldByPosition
    // reads field by field.
    QuoteFields share;
    QuoteFields index{.name = "上证指数",
                      .code = "000001",
                      .price = "3012.35",
                      .previousClose = "2998.11",
                      .open = "2999.00",
                      .volume = "312345678",
                      .change = "14.24",
                      .percent = "0.47",
                      .high = "3020.01",
                      .low = "2990.50",
                      .amount = "41234567.89"};
    // A suspended share has zero price, open, high, low and volume, yet it is still sound: a zero
    // price is accepted, while a negative one is rejected.
    QuoteFields suspended{.name = "停牌股份",
                          .code = "600001",
                          .price = "0.00",
                          .previousClose = "8.00",
                          .open = "0.00",
                          .volume = "0",
                          .change = "-8.00",
                          .percent = "-100.00",
                          .high = "0.00",
                          .low = "0.00",
                          .amount = "0.00"};
    // With 37 fields, position 37 is missing and the line is skipped. With 88 fields the line is
    // still read, so fields past those the reader uses are tolerated.
    QuoteFields shortLine = share;
    shortLine.fieldCount = 37;  // position 37 missing
    QuoteFields extra = share;
    extra.fieldCount = 88;
    // The fields are taken by value, so each case edits its own copy and share stays as it is for
    // the cases after it.
    auto with = [](QuoteFields f, auto edit) {
        edit(f);
        return f;
    };
    // An unknown code shows either as the no-match statement or as an empty body for the symbol. A
    // page with no statement also leaves the asked symbol unknown, since no line answers it. A ~
    // in the name moves every later field one place along, so the code no longer matches the
    // symbol.
    const std::vector<Case> cases = {
        {"a normal share", "sh600000", quoteLine("sh600000", share), true},
        {"an index", "sh000001", quoteLine("sh000001", index), true},
        {"a suspended share", "sh600001", quoteLine("sh600001", suspended), true},
        {"an unknown code", "sz000009", "v_pv_none_match=\"1\";\n", false, true},
        {"an unknown code as an empty line", "sz000009", "v_sz000009=\"\";\n", false, true},
        {"a short line", "sh600000", quoteLine("sh600000", shortLine), false},
        {"extra fields", "sh600000", quoteLine("sh600000", extra), true},
        {"a price that is no number", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.price = "10.5x"; })), false},
        {"a negative price", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.price = "-1.00"; })), false},
        {"an empty high", "sh600000", quoteLine("sh600000", with(share, [](auto& f) { f.high = ""; })),
         false},
        {"an exponent", "sh600000", quoteLine("sh600000", with(share, [](auto& f) { f.amount = "1e5"; })),
         false},
        {"a huge number", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.volume = "99999999999999999999"; })), false},
        {"a time that is no time", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.time = "20261231250000"; })), false},
        {"a time too short", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.time = "202612111500"; })), false},
        {"a name that was not GBK (decoded to U+FFFD)", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.name = "浦\xEF\xBF\xBD银行"; })), false},
        {"an empty name", "sh600000", quoteLine("sh600000", with(share, [](auto& f) { f.name = ""; })),
         false},
        {"a ~ inside the name shifts the code", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.name = "浦发~银行"; })), false},
        {"a code other than the symbol's", "sh600000",
         quoteLine("sh600000", with(share, [](auto& f) { f.code = "600001"; })), false},
        {"a quote inside the body", "sh600000", "v_sh600000=\"1~a\"b~600000\";\n", false},
        {"no statement at all", "sh600000", "<html>404</html>\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case asks for its one symbol only, so every quote, unknown entry and note in the
        // reply concerns that symbol.
        const std::vector<std::string> asked{c.symbol};
        const QuoteReply reply = readQuotes(c.line, asked);
        if (c.sound) {
            ASSERT_EQ(reply.quotes.size(), 1u);
            EXPECT_EQ(reply.quotes[0].symbol, c.symbol);
            EXPECT_TRUE(reply.notes.empty());
        } else {
            EXPECT_TRUE(reply.quotes.empty());
        }
        // The unknown count is checked for every case, so a line skipped with a note must not also
        // list its symbol as unknown.
        EXPECT_EQ(reply.unknown.size(), c.unknown ? 1u : 0u);
        if (!c.sound && !c.unknown) {
            EXPECT_EQ(reply.notes.size(), 1u);
        }
    }
}

// Default fields throughout. The doubles are compared exactly, because text such as 10.52 parses
// to the same double as the literal. The time field becomes a DateTime to the second.
TEST(QuoteReader, TakesEveryUsedFieldByPosition) {
    const std::vector<std::string> asked{"sh600000"};
    const QuoteReply reply = readQuotes(quoteLine("sh600000", QuoteFields{}), asked);
    ASSERT_EQ(reply.quotes.size(), 1u);
    const Quote& q = reply.quotes[0];
    EXPECT_EQ(q.name, "浦发银行");
    EXPECT_EQ(q.price, 10.52);
    EXPECT_EQ(q.previousClose, 10.41);
    EXPECT_EQ(q.open, 10.43);
    EXPECT_EQ(q.volume, 364231);
    EXPECT_EQ(q.high, 10.58);
    EXPECT_EQ(q.low, 10.40);
    EXPECT_EQ(q.amount, 38205.17);
    EXPECT_EQ(q.time, (DateTime{2026, 12, 11, 15, 0, 3}));
    EXPECT_FALSE(q.suspended());
}

TEST(QuoteReader, AGbkReplyDecodesToItsNames) {
    // 浦发银行 in GBK, as the service sends it.
    const std::string gbkName = "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0";
    QuoteFields fields;
    fields.name = gbkName;
    // The reader only ever sees decoded UTF-8: DecodeText turns the service's bytes into text
    // before readQuotes runs.
    const std::string text = DecodeText(quoteLine("sh600000", fields), Charset::Gb2312);
    const std::vector<std::string> asked{"sh600000"};
    const QuoteReply reply = readQuotes(text, asked);
    ASSERT_EQ(reply.quotes.size(), 1u);
    EXPECT_EQ(reply.quotes[0].name, "浦发银行");

    // A byte pair that is no GBK character decodes to U+FFFD: skipped.
    fields.name = "\xC6\xD6\xFF\xFF";
    const QuoteReply bad = readQuotes(DecodeText(quoteLine("sh600000", fields), Charset::Gb2312), asked);
    EXPECT_TRUE(bad.quotes.empty());
    EXPECT_EQ(bad.notes.size(), 1u);
}

// The lines come in this order: the asked sh600000, a no-match statement, the asked sz000001,
// sh600519 (not asked), a second sh600000, a run of 10000 x's, and a line of control and high
// bytes.
TEST(QuoteReader, AMixedReplyNeverGivesAQuoteToAnotherCode) {
    QuoteFields other{.name = "平安银行", .code = "000001"};
    const std::string text = quoteLine("sh600000", QuoteFields{}) + "v_pv_none_match=\"1\";\n" +
                             quoteLine("sz000001", other) +
                             // a line keyed by a symbol not asked, and a second line of one asked
                             quoteLine("sh600519", QuoteFields{.code = "600519"}) +
                             quoteLine("sh600000", QuoteFields{.price = "99.00"}) + std::string(10000, 'x') +
                             "\n" + std::string("\0\x01\xff~~\"", 7) + "\n";
    // sz000009 is asked, but no line is keyed to it, so it ends up unknown and not as a note.
    const std::vector<std::string> asked{"sh600000", "sz000001", "sz000009"};
    const QuoteReply reply = readQuotes(text, asked);
    ASSERT_EQ(reply.quotes.size(), 2u);
    EXPECT_EQ(reply.quotes[0].symbol, "sh600000");
    EXPECT_EQ(reply.quotes[0].price, 10.52);  // the first line, not the second
    EXPECT_EQ(reply.quotes[1].symbol, "sz000001");
    EXPECT_EQ(reply.quotes[1].name, "平安银行");
    EXPECT_EQ(reply.unknown, std::vector<std::string>{"sz000009"});
    // The four notes are for sh600519, the second sh600000, the x line and the byte line. The
    // no-match statement adds none.
    EXPECT_EQ(reply.notes.size(), 4u);
}

// quoteBatches drops the repeated symbol and the two that are not symbols. That leaves 61 distinct
// symbols, which split into 60 and 1. quoteUrl gives nothing for a bad symbol, an empty list or
// more than 60 symbols.
TEST(QuoteReader, BatchesOfSixtyAndCheckedUrls) {
    std::vector<std::string> symbols;
    // i from 0 to 60 gives sh600000 through sh600060, so sh600060 is the one left over for the
    // second batch.
    for (int i = 0; i < 61; ++i) symbols.push_back("sh" + std::to_string(600000 + i));
    symbols.push_back("sh600000");           // twice
    symbols.push_back("sh60000&x=1");        // not a symbol
    symbols.push_back("sz000001,sh600000");  // nor this
    const auto batches = quoteBatches(symbols);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 60u);
    EXPECT_EQ(batches[1], std::vector<std::string>{"sh600060"});
    // The URL is the base, then /q=, then the symbols joined by commas.
    EXPECT_EQ(quoteUrl("http://127.0.0.1:9", batches[1]), "http://127.0.0.1:9/q=sh600060");
    EXPECT_EQ(quoteUrl("https://qt.gtimg.cn", std::vector<std::string>{"sh600000", "sz000001"}),
              "https://qt.gtimg.cn/q=sh600000,sz000001");
    EXPECT_FALSE(quoteUrl("x", std::vector<std::string>{"sh600000&"}));
    EXPECT_FALSE(quoteUrl("x", std::vector<std::string>{}));
    EXPECT_FALSE(quoteUrl("x", symbols));  // over 60
}

}  // namespace
}  // namespace zorvik
