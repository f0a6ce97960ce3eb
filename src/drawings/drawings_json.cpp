/*
 * Reads and writes the drawings exchange file: a JSON object holding a symbol and a list of
 * drawings. readDrawingsJson parses with readJson and checks each drawing with readDrawing. It
 * stops at the first bad one, naming its 1-based position. drawingsJson writes the same members
 * back, using drawingTimeText and drawingColorText for the forms readTime and readColor accept.
 * Neither id nor basis is written or read, so imported drawings keep id 0 and points without
 * basis.
 */
#include "drawings/drawings_json.h"

#include <cmath>
#include <cstdio>

#include "drawings/drawing_kind.h"
#include "drawings/json_value.h"
#include "format/number_text.h"
#include "market/current_security.h"

namespace zorvik {
namespace {

// The two forms of a time, digit by digit: 'd' a digit, other characters as they stand.
bool matchesForm(std::string_view text, std::string_view form) {
    // A text whose length differs from the form never matches.
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Where the form has 'd' a digit is needed; anywhere else the character must be equal.
        if (form[i] == 'd' ? !digit : text[i] != form[i]) return false;
    }
    return true;
}

std::optional<DateTime> readTime(std::string_view text) {
    // Only the shape is checked here; whether the numbers make a real moment is left to
    // parseDateTime.
    if (!matchesForm(text, "dddd-dd-dd") && !matchesForm(text, "dddd-dd-dd dd:dd")) return std::nullopt;
    return parseDateTime(text);
}

std::optional<Rgb> readColor(std::string_view text) {
    // Exactly '#' and six hexadecimal digits, in either case.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const char h = text[static_cast<std::size_t>(i + 1)];
        int nibble = 0;
        if (h >= '0' && h <= '9')
            nibble = h - '0';
        else if (h >= 'a' && h <= 'f')
            nibble = h - 'a' + 10;
        else if (h >= 'A' && h <= 'F')
            nibble = h - 'A' + 10;
        else
            return std::nullopt;
        // Two digits make one channel: "#ff8000" gives 15×16+15 = 255, 8×16 = 128, and 0.
        channels[i / 2] = channels[i / 2] * 16 + nibble;
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

// One drawing of the file; the error text says what is wrong with it.
std::optional<Drawing> readDrawing(const JsonValue& value, std::string& error) {
    // The comma operator sets the error text and then returns nothing; each check below does the
    // same.
    if (!value.object()) return error = "not an object", std::nullopt;
    Drawing drawing;
    const JsonValue* kind = value.member("kind");
    if (!kind || !kind->string()) return error = "no kind", std::nullopt;
    const auto known = kindNamed(*kind->string());
    if (!known) return error = "unknown kind " + jsonString(*kind->string()), std::nullopt;
    drawing.kind = *known;

    const JsonValue* points = value.member("points");
    if (!points || !points->array()) return error = "no points", std::nullopt;
    // The count is checked before any point is read. For example, a channel with two points gives
    // "a channel has 3 point(s), not 2".
    if (static_cast<int>(points->array()->size()) != pointCount(drawing.kind))
        return error = "a " + std::string(kindName(drawing.kind)) + " has " +
                       std::to_string(pointCount(drawing.kind)) + " point(s), not " +
                       std::to_string(points->array()->size()),
               std::nullopt;
    for (std::size_t i = 0; i < points->array()->size(); ++i) {
        const JsonValue& point = (*points->array())[i];
        const std::string which = "point " + std::to_string(i + 1) + ": ";
        const JsonValue* time = point.member("time");
        const JsonValue* price = point.member("price");
        const auto at = time && time->string() ? readTime(*time->string()) : std::nullopt;
        if (!at) return error = which + "bad time", std::nullopt;
        // The price must be finite and above zero; the !(x > 0) form also rejects NaN.
        if (!price || !price->number() || !(*price->number() > 0) || !std::isfinite(*price->number()))
            return error = which + "bad price", std::nullopt;
        // Imported points get no basis.
        drawing.points.push_back({*at, *price->number(), std::nullopt});
    }

    // The family may be left out, which keeps Adjusted; when present, only "minute" or "adjusted"
    // is accepted.
    if (const JsonValue* family = value.member("family")) {
        if (family->string() && *family->string() == "minute")
            drawing.family = DrawingFamily::Minute;
        else if (!family->string() || *family->string() != "adjusted")
            return error = "bad family (\"adjusted\" or \"minute\")", std::nullopt;
    }
    if (const JsonValue* color = value.member("color")) {
        const auto rgb = color->string() ? readColor(*color->string()) : std::nullopt;
        if (!rgb) return error = "bad color (\"#rrggbb\")", std::nullopt;
        drawing.style.color = *rgb;
    }
    if (const JsonValue* width = value.member("width")) {
        // Only exactly 1 or 2 is accepted, so 1.5 is refused.
        if (!width->number() || (*width->number() != 1 && *width->number() != 2))
            return error = "bad width (1 or 2)", std::nullopt;
        drawing.style.width = static_cast<int>(*width->number());
    }
    // Both flags share one check through a pointer to the field each sets.
    for (auto [name, flag] :
         {std::pair{"dashed", &drawing.style.dashed}, std::pair{"locked", &drawing.style.locked}}) {
        if (const JsonValue* member = value.member(name)) {
            if (!member->boolean())
                return error = std::string("bad ") + name + " (true or false)", std::nullopt;
            *flag = *member->boolean();
        }
    }
    // Text is accepted on any kind.
    if (const JsonValue* text = value.member("text")) {
        if (!text->string()) return error = "bad text", std::nullopt;
        drawing.text = *text->string();
    }
    return drawing;
}

}  // namespace

std::string drawingColorText(Rgb color) {
    char text[8];
    // The & 0xFF limits each channel to two hex digits; the eight bytes hold '#', six digits and
    // the terminator.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r & 0xFF, color.g & 0xFF, color.b & 0xFF);
    return text;
}

std::string drawingTimeText(const DateTime& time) {
    char text[20];
    // Midnight is written in the date-only form; any other time is written with its hour and
    // minute.
    if (time.hour == 0 && time.minute == 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day,
                      time.hour, time.minute);
    }
    return text;
}

DrawingsReading readDrawingsJson(std::string_view text) {
    const JsonReading json = readJson(text);
    // A non-empty error from readJson means the text did not parse.
    if (!json.error.empty()) return {std::nullopt, "not JSON: " + json.error};
    const JsonValue* symbol = json.value.member("symbol");
    if (!symbol || !symbol->string() || !isMarketSymbol(*symbol->string()))
        return {std::nullopt, "no symbol of \"sh\" or \"sz\" and six digits"};
    const JsonValue* list = json.value.member("drawings");
    if (!list || !list->array()) return {std::nullopt, "no list of drawings"};
    DrawingsFile file{*symbol->string(), {}};
    for (std::size_t i = 0; i < list->array()->size(); ++i) {
        std::string error;
        std::optional<Drawing> drawing = readDrawing((*list->array())[i], error);
        if (!drawing) return {std::nullopt, "drawing " + std::to_string(i + 1) + ": " + error};
        // Every drawing takes the file's symbol; no per-drawing symbol is read.
        drawing->symbol = file.symbol;
        file.drawings.push_back(std::move(*drawing));
    }
    return {std::move(file), {}};
}

std::string drawingsJson(const std::string& symbol, const std::vector<Drawing>& drawings) {
    std::string out = "{\"symbol\": " + jsonString(symbol) + ", \"drawings\": [";
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const Drawing& drawing = drawings[i];
        // Each drawing is written on its own line, indented two spaces.
        out += i == 0 ? "\n  " : ",\n  ";
        out += "{\"kind\": " + jsonString(kindName(drawing.kind));
        if (drawing.family == DrawingFamily::Minute) out += ", \"family\": \"minute\"";
        out += ", \"points\": [";
        for (std::size_t p = 0; p < drawing.points.size(); ++p) {
            if (p > 0) out += ", ";
            out += "{\"time\": " + jsonString(drawingTimeText(drawing.points[p].time)) +
                   ", \"price\": " + shortestText(drawing.points[p].price) + "}";
        }
        out += "], \"color\": " + jsonString(drawingColorText(drawing.style.color));
        out += ", \"width\": " + std::to_string(drawing.style.width);
        out += std::string(", \"dashed\": ") + (drawing.style.dashed ? "true" : "false");
        out += std::string(", \"locked\": ") + (drawing.style.locked ? "true" : "false");
        // A Text drawing always writes its text, even when empty; other kinds write it only when
        // it is non-empty.
        if (drawing.kind == DrawingKind::Text || !drawing.text.empty())
            out += ", \"text\": " + jsonString(drawing.text);
        out += "}";
    }
    // An empty list closes on the same line as "]}".
    return out + (drawings.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace zorvik
