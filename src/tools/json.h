// A small JSON reader and writer for the command line's documents.
//
// The file's text is 8-bit and never converted; JSON text is UTF-8. A text
// goes into JSON as it is where its bytes are valid UTF-8; every other byte
// (0x80 to 0xFF outside a valid sequence) becomes the escape "\udcXX", a
// lone low surrogate whose last two digits are the byte, as Python's
// "surrogateescape" does; reading turns that escape back into the byte.
// So every text survives the round trip byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum JsonKind { JSON_NULL, JSON_BOOL, JSON_NUMBER, JSON_STRING, JSON_ARRAY, JSON_OBJECT };

// Where a value starts in its document, both from 1.
struct JsonPlace {
    int line = 1;
    int column = 1;
};

struct JsonValue {
    JsonKind kind = JSON_NULL;
    JsonPlace place;
    bool boolean = false;
    bool integral = false;  // a number without fraction or exponent that fits 64 bits
    std::int64_t number = 0;
    std::string text;  // a string's bytes
    std::vector<JsonValue> items;
    // An object's members in document order: their names, values, and
    // where each name stands.
    std::vector<std::string> member_names;
    std::vector<JsonValue> member_values;
    std::vector<JsonPlace> member_places;

    // The member `name` of an object, or none.
    const JsonValue* member(std::string_view name) const;
};

// Reads the document `text` into `value`. Returns true, or false with
// `error` saying what is wrong and where: "line 3, column 7: ...".
bool json_parse(std::string_view text, JsonValue* value, std::string* error);

// Appends `bytes` as a JSON string, quotes included.
void json_append_string(std::string* out, std::string_view bytes);

// The name of a kind, for messages: "a string", "a number", ...
const char* json_kind_name(JsonKind kind);

// "line L, column C" of `place`.
std::string json_place_text(const JsonPlace& place);
