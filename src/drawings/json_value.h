#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvik {

/// A JSON value as read from outside text: null, true/false, a number, a
/// string (UTF-8), an array or an object (keys in order; a repeated key
/// keeps its last value).
struct JsonValue {
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue>;
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

    const Object* object() const { return std::get_if<Object>(&value); }
    const Array* array() const { return std::get_if<Array>(&value); }
    const std::string* string() const { return std::get_if<std::string>(&value); }
    const double* number() const { return std::get_if<double>(&value); }
    const bool* boolean() const { return std::get_if<bool>(&value); }
    /// The member `key` of an object; nothing for a missing one or another value.
    const JsonValue* member(const std::string& key) const;
};

/// What reading JSON gave: the value, or why the text is no JSON.
struct JsonReading {
    JsonValue value;
    std::string error;  ///< empty when the text was read; else what and where ("line 3: ...")
};

/// Reads one JSON value (RFC 8259) filling the whole text, blanks around it
/// allowed. Arrays and objects nest at most 64 deep; a deeper text is refused
/// rather than read on the stack.
JsonReading readJson(std::string_view text);

/// `text` as a JSON string literal, quotes included; control characters,
/// quotes and backslashes escaped, other UTF-8 kept.
std::string jsonString(std::string_view text);

}  // namespace zorvik
