#include "tools/json.h"

#include <cstdio>

namespace {

// The longest nesting of arrays and objects that a document may have, so
// that a hostile document cannot exhaust the stack.
constexpr int DEEPEST = 64;

// The length of the valid UTF-8 sequence at `text` (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when there is none.
std::size_t utf8_sequence(std::string_view text) {
    // `text` must not be empty, as byte(0) is read unchecked; follows() checks the length for the
    // later bytes.
    auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto follows = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    unsigned char first = byte(0);
    if (first < 0x80) {
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF) {
        return follows(1) ? 2 : 0;
    }
    if (first >= 0xE0 && first <= 0xEF) {
        if (!follows(1) || !follows(2)) {
            return 0;
        }
        // The second byte settles it: E0 9F BF would spell U+07FF, which fits in two bytes, and ED
        // A0 80 would spell the surrogate U+D800.
        unsigned char second = byte(1);
        bool overlong = first == 0xE0 && second < 0xA0;
        bool surrogate = first == 0xED && second >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        if (!follows(1) || !follows(2) || !follows(3)) {
            return 0;
        }
        // Likewise F0 8F BF BF would spell U+FFFF, which fits in three bytes, and F4 90 80 80
        // would spell U+110000.
        unsigned char second = byte(1);
        bool overlong = first == 0xF0 && second < 0x90;
        bool too_high = first == 0xF4 && second >= 0x90;
        return overlong || too_high ? 0 : 4;
    }
    return 0;
}

// Puts six-bit groups behind a first byte that tells the length: U+20AC becomes E2 82 AC.
// Surrogates and codes above U+10FFFF are not checked here; escape() must not pass them on.
void append_utf8(std::string* out, std::uint32_t code) {
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A recursive descent over `text`: a method starts at `at`, leaves it behind what it has read, and
// on failure sets the error and returns false. `at` moves only in advance(), which keeps `place`
// in step for the messages. json_parse fills the first fields by position, so their order matters.
struct Parser {
    std::string_view text;
    std::size_t at = 0;
    JsonPlace place;
    std::string* error;

    bool fail(const std::string& what) {
        *error = json_place_text(place) + ": " + what;
        return false;
    }
    bool ended() const { return at >= text.size(); }
    // '\0' stands for the end but also for a NUL byte in the text; value() and string() ask
    // ended() to tell the two apart.
    char peek() const { return ended() ? '\0' : text[at]; }
    // Columns count characters, not bytes: a UTF-8 continuation byte (10xxxxxx) does not move the
    // column, so a two-byte letter is one column wide.
    void advance(std::size_t bytes = 1) {
        for (std::size_t i = 0; i < bytes && !ended(); ++i, ++at) {
            if (text[at] == '\n') {
                place.line++;
                place.column = 1;
            } else if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
                place.column++;
            }
        }
    }
    void skip_blanks() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') {
            advance();
        }
    }
    bool word(std::string_view expected) {
        if (text.substr(at, expected.size()) != expected) {
            return fail("unexpected text");
        }
        advance(expected.size());
        return true;
    }

    bool value(JsonValue* out, int depth);
    bool string(std::string* out);
    bool escape(std::string* out);
    bool hex4(std::uint32_t* code);
    bool number(JsonValue* out);
    bool array(JsonValue* out, int depth);
    bool object(JsonValue* out, int depth);
};

bool Parser::hex4(std::uint32_t* code) {
    *code = 0;
    for (int i = 0; i < 4; ++i) {
        char c = peek();
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) {
            return fail("\\u needs four hexadecimal digits");
        }
        *code = *code * 16 + static_cast<std::uint32_t>(digit);
        advance();
    }
    return true;
}

// After the backslash.
bool Parser::escape(std::string* out) {
    char c = peek();
    // Pairs of the character after the backslash and the byte it stands for, hence the step of
    // two.
    const char* simple = "\"\"\\\\//b\bf\fn\nr\rt\t";
    for (const char* s = simple; *s != '\0'; s += 2) {
        if (c == s[0]) {
            out->push_back(s[1]);
            advance();
            return true;
        }
    }
    if (c != 'u') {
        return fail("unknown escape in a string");
    }
    advance();
    std::uint32_t code;
    if (!hex4(&code)) {
        return false;
    }
    if (code >= 0xDC80 && code <= 0xDCFF) {
        out->push_back(static_cast<char>(code - 0xDC00));  // a byte of the file
        return true;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
        std::uint32_t low;
        // The message set here replaces the one that word() or hex4() left, so each way to fail
        // reads the same.
        if (!word("\\u") || !hex4(&low) || low < 0xDC00 || low > 0xDFFF) {
            return fail("a high surrogate must be followed by a low one");
        }
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
        return fail("a low surrogate without a high one");
    }
    if (code == 0) {
        return fail("a text cannot hold a NUL character");
    }
    append_utf8(out, code);
    return true;
}

bool Parser::string(std::string* out) {
    advance();  // the opening quote
    for (;;) {
        if (ended()) {
            return fail("unterminated string");
        }
        unsigned char c = static_cast<unsigned char>(peek());
        if (c == '"') {
            advance();
            return true;
        }
        if (c < 0x20) {
            return fail("a control character in a string must be escaped");
        }
        if (c == '\\') {
            JsonPlace start = place;
            advance();
            if (!escape(out)) {
                // Said where the escape starts.
                *error = json_place_text(start) + error->substr(error->find(':'));
                return false;
            }
            continue;
        }
        std::size_t length = utf8_sequence(text.substr(at));
        if (length == 0) {
            return fail("not UTF-8 (a byte of the file is written \\udcXX)");
        }
        out->append(text.substr(at, length));
        advance(length);
    }
}

bool Parser::number(JsonValue* out) {
    out->kind = JSON_NUMBER;
    std::size_t start = at;
    bool negative = peek() == '-';
    if (negative) {
        advance();
    }
    if (peek() < '0' || peek() > '9') {
        return fail("a number expected");
    }
    bool fits = true;
    std::uint64_t magnitude = 0;
    bool leading_zero = peek() == '0';
    while (peek() >= '0' && peek() <= '9') {
        std::uint64_t digit = static_cast<std::uint64_t>(peek() - '0');
        // Asks before multiplying whether magnitude * 10 + digit still fits in 64 bits. Once it
        // does not, `fits` stays false and the wrapped magnitude no longer counts.
        fits = fits && magnitude <= (UINT64_MAX - digit) / 10;
        magnitude = magnitude * 10 + digit;
        advance();
    }
    // The sign takes up one character: "0" and "-0" pass, while "01" and "-01" are refused.
    if (leading_zero && at - start > (negative ? 2u : 1u)) {
        return fail("a number cannot start with 0");
    }
    bool fraction = false;
    if (peek() == '.') {
        fraction = true;
        advance();
        if (peek() < '0' || peek() > '9') {
            return fail("digits expected after '.'");
        }
        while (peek() >= '0' && peek() <= '9') {
            advance();
        }
    }
    if (peek() == 'e' || peek() == 'E') {
        fraction = true;
        advance();
        if (peek() == '+' || peek() == '-') {
            advance();
        }
        if (peek() < '0' || peek() > '9') {
            return fail("digits expected in the exponent");
        }
        while (peek() >= '0' && peek() <= '9') {
            advance();
        }
    }
    // A negative number may reach 2^63, one more than a positive one; 0 - 2^63 wraps to 2^63
    // again, which becomes the lowest std::int64_t. When `integral` is false, `number` is not the
    // value, but `text` still has it as written.
    fits = fits && magnitude <= (negative ? 1ull << 63 : (1ull << 63) - 1);
    out->integral = fits && !fraction;
    out->number =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    out->text = std::string(text.substr(start, at - start));
    return true;
}

bool Parser::array(JsonValue* out, int depth) {
    out->kind = JSON_ARRAY;
    advance();
    skip_blanks();
    if (peek() == ']') {
        advance();
        return true;
    }
    for (;;) {
        // The pointer to the new item stays good while value() fills it, since nested values grow
        // vectors of their own.
        out->items.emplace_back();
        if (!value(&out->items.back(), depth + 1)) {
            return false;
        }
        skip_blanks();
        if (peek() == ']') {
            advance();
            return true;
        }
        if (peek() != ',') {
            return fail("',' or ']' expected");
        }
        // Another value must follow a comma: for [1,] value() meets the ']' and refuses it.
        advance();
    }
}

bool Parser::object(JsonValue* out, int depth) {
    out->kind = JSON_OBJECT;
    advance();
    skip_blanks();
    if (peek() == '}') {
        advance();
        return true;
    }
    for (;;) {
        skip_blanks();
        if (peek() != '"') {
            return fail("a member name in quotes expected");
        }
        JsonPlace name_place = place;
        std::string name;
        if (!string(&name)) {
            return false;
        }
        // The place goes back to the name so that the message points there and not behind it.
        // Whoever reads the tree can count on each name being there once.
        if (out->member(name) != nullptr) {
            place = name_place;
            return fail("'" + name + "' is given twice");
        }
        skip_blanks();
        if (peek() != ':') {
            return fail("':' expected");
        }
        advance();
        // The three vectors grow together, so that one index serves for the name, the value and
        // the place.
        out->member_names.push_back(std::move(name));
        out->member_values.emplace_back();
        out->member_places.push_back(name_place);
        if (!value(&out->member_values.back(), depth + 1)) {
            return false;
        }
        skip_blanks();
        if (peek() == '}') {
            advance();
            return true;
        }
        if (peek() != ',') {
            return fail("',' or '}' expected");
        }
        advance();
    }
}

bool Parser::value(JsonValue* out, int depth) {
    skip_blanks();
    // Set after the blanks, so that messages about this value, those of document_apply.cpp too,
    // point at its first character.
    out->place = place;
    // The document is at depth 0 and each array or object around a value adds one, so a value
    // inside 64 of them is still read and one inside 65 is refused.
    if (depth > DEEPEST) {
        return fail("nested too deeply");
    }
    switch (peek()) {
        case '{': return object(out, depth);
        case '[': return array(out, depth);
        case '"': out->kind = JSON_STRING; return string(&out->text);
        case 't':
            out->kind = JSON_BOOL;
            out->boolean = true;
            return word("true");
        case 'f': out->kind = JSON_BOOL; return word("false");
        case 'n': out->kind = JSON_NULL; return word("null");
        case '\0':
            if (ended()) {
                return fail("a value expected, found the end");
            }
            return fail("unexpected character");
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                return number(out);
            }
            return fail("unexpected character");
    }
}

}  // namespace

// The pointer goes into member_values, so it is good only until another member is added.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (std::size_t m = 0; m < member_names.size(); ++m) {
        if (member_names[m] == name) {
            return &member_values[m];
        }
    }
    return nullptr;
}

// After a failure `value` may hold the part read so far, so it is of use only when this returns
// true. `error` is left alone on success.
bool json_parse(std::string_view text, JsonValue* value, std::string* error) {
    Parser parser{text, 0, {}, error};
    *value = JsonValue();
    if (!parser.value(value, 0)) {
        return false;
    }
    parser.skip_blanks();
    if (!parser.ended()) {
        return parser.fail("text after the document");
    }
    return true;
}

// For each byte, whether it goes into a JSON string as it is, alone.
struct PlainBytes {
    // False for the quote, the backslash, the control characters, 7F and every byte from 80 up,
    // which json_append_string handles one character at a time.
    bool plain[256] = {};

    PlainBytes() {
        for (int c = 0x20; c < 0x7F; ++c) {
            plain[c] = c != '"' && c != '\\';
        }
    }
};

const PlainBytes plain_bytes;

void json_append_string(std::string* out, std::string_view bytes) {
    out->push_back('"');
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t plain = i;
        while (plain < bytes.size() &&
               plain_bytes.plain[static_cast<unsigned char>(bytes[plain])]) {
            ++plain;
        }
        out->append(bytes.substr(i, plain - i));
        i = plain;
        if (i == bytes.size()) {
            break;
        }
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = utf8_sequence(bytes.substr(i));
        char escape[8];
        if (c == '"' || c == '\\') {
            out->push_back('\\');
            out->push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out->append(escape);
        } else if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\udc%02x", c);
            out->append(escape);
            length = 1;
        } else {
            out->append(bytes.substr(i, length));
        }
        i += length == 0 ? 1 : length;
    }
    out->push_back('"');
}

const char* json_kind_name(JsonKind kind) {
    switch (kind) {
        case JSON_NULL: return "null";
        case JSON_BOOL: return "true or false";
        case JSON_NUMBER: return "a number";
        case JSON_STRING: return "a string";
        case JSON_ARRAY: return "an array";
        case JSON_OBJECT: return "an object";
    }
    return "";
}

// The text must hold no colon: string() takes the first colon of a message as the end of its place
// when it puts another place there.
std::string json_place_text(const JsonPlace& place) {
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}
