/*
 * Reads JSON text into JsonValue trees and writes strings as JSON literals. JsonReader walks the
 * text with one cursor, m_at, by recursive descent. read picks the kind from the first non-blank
 * character and hands off to the object, array, string or number reader, and each of these leaves
 * the cursor just past what it consumed. Any fault throws JsonError, which readJson catches to
 * report the message with the line the cursor had reached, so a refused text yields no partial
 * value.
 */
#include "drawings/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace zorvik {
namespace {

// The nesting bound checked by read; depth grows by one for each object or array entered, so deep
// input is refused before the recursion can exhaust the stack.
constexpr int kMaxDepth = 64;

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // Reads the one value and allows nothing but blanks after it, so "1 2" fails with "text after
    // the value".
    JsonValue document() {
        JsonValue value = read(0);
        skipBlanks();
        if (m_at != m_text.size()) fail("text after the value");
        return value;
    }

    // Counts the newlines before the cursor, starting from 1, so an error names the line where
    // reading stopped.
    int line() const {
        int line = 1;
        for (std::size_t i = 0; i < m_at && i < m_text.size(); ++i) line += m_text[i] == '\n';
        return line;
    }

private:
    [[noreturn]] void fail(const std::string& what) { throw JsonError(what); }

    void skipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // Skips blanks and throws at the end of text, so callers never index past it; the character
    // itself is not consumed.
    char peek() {
        skipBlanks();
        if (m_at >= m_text.size()) fail("unexpected end of text");
        return m_text[m_at];
    }

    void expectWord(std::string_view word) {
        // Compares only the word's length, so "truex" reads as true and leaves "x" for the
        // enclosing reader to refuse.
        if (m_text.substr(m_at, word.size()) != word) fail("unknown word");
        m_at += word.size();
    }

    JsonValue read(int depth) {
        if (depth > kMaxDepth) fail("nested too deep");
        const char c = peek();
        if (c == '{') return {readObject(depth)};
        if (c == '[') return {readArray(depth)};
        if (c == '"') return {readString()};
        if (c == 't') return expectWord("true"), JsonValue{true};
        if (c == 'f') return expectWord("false"), JsonValue{false};
        if (c == 'n') return expectWord("null"), JsonValue{nullptr};
        return {readNumber()};
    }

    JsonValue::Object readObject(int depth) {
        JsonValue::Object object;
        ++m_at;
        if (peek() == '}') {
            ++m_at;
            return object;
        }
        for (;;) {
            if (peek() != '"') fail("a key must be a string");
            std::string key = readString();
            if (peek() != ':') fail("':' expected after a key");
            ++m_at;
            // Assigning into the map means a repeated key keeps its last value.
            object[std::move(key)] = read(depth + 1);
            const char next = peek();
            ++m_at;
            if (next == '}') return object;
            if (next != ',') fail("',' or '}' expected in an object");
        }
    }

    JsonValue::Array readArray(int depth) {
        JsonValue::Array array;
        ++m_at;
        if (peek() == ']') {
            ++m_at;
            return array;
        }
        for (;;) {
            array.push_back(read(depth + 1));
            const char next = peek();
            ++m_at;
            if (next == ']') return array;
            if (next != ',') fail("',' or ']' expected in an array");
        }
    }

    double readNumber() {
        // The JSON grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
        const std::size_t start = m_at;
        auto digits = [&] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at - from;
        };
        // The sign stays inside the span from start, which from_chars reads whole; a leading '+'
        // finds no digits and ends as "a value expected".
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        const std::size_t whole = m_at;
        if (digits() == 0) fail("a value expected");
        // A leading zero may only stand alone: "0.5" passes and "012" fails.
        if (m_text[whole] == '0' && m_at - whole > 1) fail("a number with a leading zero");
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (digits() == 0) fail("digits expected after '.'");
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (digits() == 0) fail("digits expected in an exponent");
        }
        double value = 0;
        // The span already matches the grammar, so from_chars must take all of it; 1e400 lies
        // beyond double range and is refused, as is anything not finite.
        const auto [end, error] = std::from_chars(m_text.data() + start, m_text.data() + m_at, value);
        if (error != std::errc() || end != m_text.data() + m_at || !std::isfinite(value))
            fail("a number out of range");
        return value;
    }

    unsigned hexQuad() {
        // Reads four hex digits of either case into one code unit; "00e9" gives 0xE9.
        if (m_at + 4 > m_text.size()) fail("a short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_at++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<unsigned>(h - 'A' + 10);
            else
                fail("a bad \\u escape");
        }
        return code;
    }

    static void appendUtf8(std::string& out, std::uint32_t code) {
        // Encodes one code point as one to four UTF-8 bytes by its size; 0xE9 becomes 0xC3 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string readString() {
        std::string out;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size()) fail("a string without its closing quote");
            const char c = m_text[m_at++];
            // An unescaped quote ends the string and leaves the cursor past it; bytes at or above
            // 0x80 are copied unchanged, so UTF-8 text passes through.
            if (c == '"') return out;
            // Raw bytes below 0x20, a real newline included, must be escaped in JSON.
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) fail("a string without its closing quote");
            const char escape = m_text[m_at++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = hexQuad();
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // A high surrogate must be followed by its low half.
                        if (m_text.substr(m_at, 2) != "\\u") fail("a lone surrogate");
                        m_at += 2;
                        const unsigned low = hexQuad();
                        if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        // A low half with no high half before it is refused.
                        fail("a lone surrogate");
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    fail("an unknown escape in a string");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

// Gives nothing for a value that is not an object as well as for a missing key; the pointer is
// into this value's map.
const JsonValue* JsonValue::member(const std::string& key) const {
    const Object* members = object();
    if (!members) return nullptr;
    const auto found = members->find(key);
    return found == members->end() ? nullptr : &found->second;
}

JsonReading readJson(std::string_view text) {
    JsonReader reader(text);
    try {
        return {reader.document(), {}};
    } catch (const JsonError& error) {
        // reader.line() is read after the throw, so it reports where the cursor stood at the
        // fault.
        return {{}, "line " + std::to_string(reader.line()) + ": " + error.what()};
    }
}

std::string jsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace zorvik
