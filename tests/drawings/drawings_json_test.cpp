/*
 * Tests reading and writing the drawings file, a JSON object with a symbol and a list of drawings,
 * and the generic JSON reader and string writer it uses. A read yields either a file or an error
 * text. The tests compare that error text exactly, since it names the faulty drawing and point,
 * counted from 1.
 */
#include "drawings/drawings_json.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "drawings/json_value.h"

namespace zorvik {
namespace {

TEST(DrawingsJson, ReadsTheDocumentedExample) {
    // The segment states width 1, not dashed and unlocked, but no family, so it equals a drawing
    // whose only change from the defaults is its color. Hex digits read in either case: #FF8000
    // gives 255, 128, 0.
    const auto reading = readDrawingsJson(
        R"({"symbol": "sh600000", "drawings": [{"kind": "segment", "points": [{"time": "2025-01-10", "price": 10.52},)"
        R"( {"time": "2025-02-14 14:30", "price": 11.2}], "color": "#ffff00", "width": 1, "dashed": false,)"
        R"( "locked": false}, {"kind": "text", "points": [{"time": "2025-01-10", "price": 9}], "text": "底\n部",)"
        R"( "width": 2, "dashed": true, "locked": true, "color": "#FF8000", "family": "minute"}]})");
    ASSERT_TRUE(reading.file) << reading.error;
    EXPECT_EQ(reading.file->symbol, "sh600000");
    ASSERT_EQ(reading.file->drawings.size(), 2u);
    Drawing segment = drawingOf(DrawingKind::Segment, {{at(2025, 1, 10), 10.52, std::nullopt},
                                                       {at(2025, 2, 14, 14, 30), 11.2, std::nullopt}});
    segment.style.color = {255, 255, 0};
    EXPECT_EQ(reading.file->drawings[0], segment);
    Drawing note = drawingOf(DrawingKind::Text, {{at(2025, 1, 10), 9, std::nullopt}}, "底\n部");
    note.family = DrawingFamily::Minute;
    // The style fields run color, width, dashed, locked, matching width 2, dashed true and locked
    // true in the text.
    note.style = DrawingStyle{{255, 128, 0}, 2, true, true};
    EXPECT_EQ(reading.file->drawings[1], note);
    // Written out and read again: the same drawings.
    const auto again = readDrawingsJson(drawingsJson("sh600000", reading.file->drawings));
    ASSERT_TRUE(again.file) << again.error;
    EXPECT_EQ(again.file->drawings, reading.file->drawings);
}

TEST(DrawingsJson, WritesOneDrawingALine) {
    // The point's third value, 8.5, is absent from the written text, while the default color,
    // width, dashed and locked are all written out and the time keeps its minutes.
    Drawing level = drawingOf(DrawingKind::Level, {{at(2025, 3, 3, 9, 35), 8.25, 8.5}});
    EXPECT_EQ(
        drawingsJson("sz000001", {level}),
        "{\"symbol\": \"sz000001\", \"drawings\": [\n"
        "  {\"kind\": \"level\", \"points\": [{\"time\": \"2025-03-03 09:35\", \"price\": 8.25}], \"color\": "
        "\"#00ffff\", \"width\": 1, \"dashed\": false, \"locked\": false}\n]}\n");
    // An empty list closes on the same line rather than taking one line per drawing.
    EXPECT_EQ(drawingsJson("sz000001", {}), "{\"symbol\": \"sz000001\", \"drawings\": []}\n");
}

struct Malformed {
    std::string json;
    const char* error;
};

TEST(DrawingsJson, RefusesAFileWithAnyFaultNamingTheDrawing) {
    const std::string good = R"({"kind": "level", "points": [{"time": "2025-01-10", "price": 10}]})";
    // The cases run through JSON syntax faults (with the line where the reader stopped), a bad
    // symbol or missing list, and a bad drawing after a good one, which still refuses the whole
    // file. They go on to wrong point counts, impossible or unpadded times, negative or non-number
    // prices, bad style fields, and reader limits on number range, lone surrogates and nesting
    // depth.
    const std::vector<Malformed> cases = {
        {"", "not JSON: line 1: unexpected end of text"},
        {"{\"symbol\": \"sh600000\",\n \"drawings\": [}", "not JSON: line 2: a value expected"},
        {R"({"symbol": "sh600000", "drawings": []} x)", "not JSON: line 1: text after the value"},
        {R"({"symbol": "sh60000", "drawings": []})", "no symbol of \"sh\" or \"sz\" and six digits"},
        {R"({"symbol": "bj600000", "drawings": []})", "no symbol of \"sh\" or \"sz\" and six digits"},
        {R"({"symbol": "sh600000"})", "no list of drawings"},
        {R"({"symbol": "sh600000", "drawings": [)" + good + R"(, {"kind": "arc", "points": []}]})",
         "drawing 2: unknown kind \"arc\""},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "segment", "points": [{"time": "2025-01-10", "price": 1}]}]})",
         "drawing 1: a segment has 2 point(s), not 1"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "channel", "points": []}]})",
         "drawing 1: a channel has 3 point(s), not 0"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-02-30", "price": 1}]}]})",
         "drawing 1: point 1: bad time"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-1-10", "price": 1}]}]})",
         "drawing 1: point 1: bad time"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10 25:00", "price": 1}]}]})",
         "drawing 1: point 1: bad time"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": -1}]}]})",
         "drawing 1: point 1: bad price"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": "1"}]}]})",
         "drawing 1: point 1: bad price"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 1e999}]}]})",
         "not JSON: line 1: a number out of range"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 1}], "color": "red"}]})",
         "drawing 1: bad color (\"#rrggbb\")"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 1}], "width": 3}]})",
         "drawing 1: bad width (1 or 2)"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 1}], "locked": 1}]})",
         "drawing 1: bad locked (true or false)"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "level", "points": [{"time": "2025-01-10", "price": 1}], "family": "week"}]})",
         "drawing 1: bad family (\"adjusted\" or \"minute\")"},
        {R"({"symbol": "sh600000", "drawings": ["level"]})", "drawing 1: not an object"},
        {R"({"symbol": "sh600000", "drawings": [{"points": []}]})", "drawing 1: no kind"},
        {R"({"symbol": "sh600000", "drawings": [{"kind": "text", "points": [{"time": "2025-01-10", "price": 1}], "text": "\ud800"}]})",
         "not JSON: line 1: a lone surrogate"},
        {std::string(100, '[') + std::string(100, ']'), "not JSON: line 1: nested too deep"},
    };
    // Any fault leaves no file at all, and the error must be exactly the listed text.
    for (const Malformed& c : cases) {
        const auto reading = readDrawingsJson(c.json);
        EXPECT_FALSE(reading.file) << c.json;
        EXPECT_EQ(reading.error, c.error) << c.json;
    }
}

TEST(JsonValue, StringsAndNumbers) {
    const auto reading = readJson(R"([" a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", -0.5e1, 0, true, null, {}])");
    ASSERT_EQ(reading.error, "");
    const auto& items = *reading.value.array();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(*items[0].string(), " a\"\\/\b\f\n\r\té😀");
    EXPECT_EQ(*items[1].number(), -5);
    EXPECT_EQ(*items[2].number(), 0);
    EXPECT_TRUE(*items[3].boolean());
    EXPECT_EQ(jsonString("a\"b\\c\nd\x01é"), "\"a\\\"b\\\\c\\nd\\u0001é\"");
    // Each text breaks one rule: a leading zero, a bare dot or sign, an empty exponent, a cut
    // literal or string, a trailing comma, a missing colon, or a non-string key.
    for (const char* bad : {"01", "1.", "-", ".5", "1e", "tru", "\"a", "[1,]", "{\"a\" 1}", "{1: 2}"})
        EXPECT_NE(readJson(bad).error, "") << bad;
}

}  // namespace
}  // namespace zorvik
