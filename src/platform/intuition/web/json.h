// The line protocol's JSON: texts written as the page reads them, and the
// flat objects that the page sends, read without trusting a byte of them.
//
// A text of the editor is 8-bit: each byte is written as the character of
// the same number, and a character read back is its byte ("?" for one above
// 255), so that every byte a file holds survives the page unchanged.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace intuition::web {

// `bytes` as a JSON string, quotes included, in ASCII only: every byte
// below 32, 127 and above is escaped as \u00XX.
std::string json_text(std::string_view bytes);

// One value of a message: a text, a whole number, or true or false.
struct JsonValue {
    enum class Type { TEXT, NUMBER, BOOLEAN };
    Type type = Type::TEXT;
    std::string text;      // its bytes, for a text
    long long number = 0;  // for a number
    bool flag = false;     // for true and false
};

// A message: its members by name.
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

// Reads one line as an object whose members are texts, whole numbers, true
// or false; none for anything else (nesting, null, fractions, numbers
// beyond 15 digits, a member twice, text after the object, broken escapes).
std::optional<JsonObject> read_json_object(std::string_view line);

}  // namespace intuition::web
