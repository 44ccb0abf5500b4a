/*
 * Writes byte strings as JSON and reads one line of JSON back into a flat map of values. A Reader
 * walks the line with one position that its steps share: object reads the members in turn, text
 * takes their names, and value picks text, word or number by the first character. A false from one
 * step is passed up to read_json_object, which then drops what was read so far. Characters 0 to
 * 255 count as bytes in both directions, so text reads back unchanged what json_text wrote.
 */
#include "platform/intuition/web/json.h"

#include <cstdint>

namespace intuition::web {

namespace {

constexpr char HEX[] = "0123456789abcdef";
// More digits than any count or index of a message needs, fewer than
// overflow a long long.
constexpr std::size_t MOST_DIGITS = 15;

// Reads the JSON of one line from left to right; every step fails by
// returning false and leaves the rest unread.
class Reader {
public:
    explicit Reader(std::string_view line) : line_(line) {}

    bool object(JsonObject* out);

private:
    bool at_end() const { return at_ >= line_.size(); }
    // A real zero byte in the line looks the same as the end here, so a caller that must tell them
    // apart asks at_end too.
    char peek() const { return at_end() ? '\0' : line_[at_]; }
    void skip_blanks();
    bool take(char wanted);
    bool text(std::string* out);
    bool escape(std::string* out);
    bool hex4(std::uint32_t* out);
    bool utf8(std::string* out);
    bool number(long long* out);
    bool word(std::string_view word);
    bool value(JsonValue* out);

    std::string_view line_;
    std::size_t at_ = 0;
};

void Reader::skip_blanks() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n')) {
        ++at_;
    }
}

bool Reader::take(char wanted) {
    skip_blanks();
    if (peek() != wanted || at_end()) {
        return false;
    }
    ++at_;
    return true;
}

// A character as the byte of its number, "?" for one without a byte.
void add_character(std::uint32_t character, std::string* out) {
    out->push_back(character <= 0xff ? static_cast<char>(character) : '?');
}

bool Reader::hex4(std::uint32_t* out) {
    *out = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
        char c = peek();
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0 || at_end()) {
            return false;
        }
        *out = *out * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Starts just after the backslash. The two tables are read in step: 'n' at index 5 of simple_from
// gives the line feed at index 5 of simple_to.
bool Reader::escape(std::string* out) {
    const char simple_from[] = "\"\\/bfnrt";
    const char simple_to[] = "\"\\/\b\f\n\r\t";
    char c = peek();
    ++at_;
    for (int i = 0; simple_from[i] != '\0'; ++i) {
        if (c == simple_from[i]) {
            out->push_back(simple_to[i]);
            return true;
        }
    }
    std::uint32_t character = 0;
    if (c != 'u' || !hex4(&character)) {
        return false;
    }
    // A pair of surrogates is one character above 255.
    if (character >= 0xd800 && character <= 0xdfff) {
        std::uint32_t low = 0;
        // A low half that comes first, or a high half without a low half after it, fails the whole
        // line.
        if (character > 0xdbff || !take('\\') || !take('u') || !hex4(&low) || low < 0xdc00 ||
            low > 0xdfff) {
            return false;
        }
        // The exact character need not be worked out: any number above 255 becomes "?" in
        // add_character.
        character = 0x10000;
    }
    add_character(character, out);
    return true;
}

// A character of two to four bytes of UTF-8, whole and shortest.
bool Reader::utf8(std::string* out) {
    unsigned char lead = static_cast<unsigned char>(peek());
    // Leads 0xc2 to 0xdf have one byte after them, 0xe0 to 0xef two, 0xf0 to 0xf4 three. From 0xf5
    // on this would also yield 2, hence the separate test below.
    int more = lead >= 0xf0 && lead <= 0xf4 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc2 ? 1 : -1;
    if (lead >= 0xf5 || more < 0) {
        return false;
    }
    // Keeps the lead's own bits: for C3 A9, 0xc3 & 0x1f is 3, and 3 << 6 | 0x29 makes 0xe9, which
    // is stored as one byte.
    std::uint32_t character = lead & (0x3f >> more);
    ++at_;
    for (int i = 0; i < more; ++i, ++at_) {
        unsigned char next = static_cast<unsigned char>(peek());
        if (at_end() || (next & 0xc0) != 0x80) {
            return false;
        }
        character = character << 6 | (next & 0x3f);
    }
    const std::uint32_t shortest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses longer spellings than needed, such as E0 80 80 for 0, which is below 0x800, as well
    // as surrogates and numbers past the last character.
    if (character < shortest[more] || character > 0x10ffff ||
        (character >= 0xd800 && character <= 0xdfff)) {
        return false;
    }
    add_character(character, out);
    return true;
}

// Appends to `out`, so the caller passes an empty string; on failure it may hold the part read so
// far.
bool Reader::text(std::string* out) {
    if (!take('"')) {
        return false;
    }
    while (!at_end()) {
        unsigned char c = static_cast<unsigned char>(peek());
        if (c == '"') {
            ++at_;
            return true;
        }
        if (c < 0x20) {
            return false;
        }
        if (c == '\\') {
            ++at_;
            if (!escape(out)) {
                return false;
            }
        } else if (c >= 0x80) {
            if (!utf8(out)) {
                return false;
            }
        } else {
            out->push_back(static_cast<char>(c));
            ++at_;
        }
    }
    return false;
}

bool Reader::number(long long* out) {
    bool negative = peek() == '-';
    if (negative) {
        ++at_;
    }
    std::size_t start = at_;
    long long value = 0;
    while (!at_end() && peek() >= '0' && peek() <= '9') {
        value = value * 10 + (peek() - '0');
        ++at_;
        // Stops at the sixteenth digit, before `value` could overflow.
        if (at_ - start > MOST_DIGITS) {
            return false;
        }
    }
    std::size_t digits = at_ - start;
    bool leading_zero = digits > 1 && line_[start] == '0';
    // "0" passes, but "007", "-" alone and "1.5" fail. Other characters after the digits are left
    // for object to refuse.
    if (digits == 0 || leading_zero || peek() == '.' || peek() == 'e' || peek() == 'E') {
        return false;
    }
    *out = negative ? -value : value;
    return true;
}

bool Reader::word(std::string_view word) {
    // substr stops at the end of the line, so a cut-off "tru" compares unequal.
    if (line_.substr(at_, word.size()) != word) {
        return false;
    }
    at_ += word.size();
    return true;
}

bool Reader::value(JsonValue* out) {
    skip_blanks();
    char c = peek();
    if (c == '"') {
        out->type = JsonValue::Type::TEXT;
        return text(&out->text);
    }
    if (c == 't' || c == 'f') {
        out->type = JsonValue::Type::BOOLEAN;
        out->flag = c == 't';
        return word(c == 't' ? "true" : "false");
    }
    // Whatever is left is tried as a number; null, "[" and "{" fail there because they have no
    // digits.
    out->type = JsonValue::Type::NUMBER;
    return number(&out->number);
}

bool Reader::object(JsonObject* out) {
    if (!take('{')) {
        return false;
    }
    // The empty object is settled here because the loop below demands a member each time, which
    // also makes a comma before "}" fail.
    if (take('}')) {
        skip_blanks();
        return at_end();
    }
    do {
        std::string name;
        JsonValue member;
        if (!text(&name) || !take(':') || !value(&member) || out->count(name) != 0) {
            return false;
        }
        (*out)[name] = member;
    } while (take(','));
    if (!take('}')) {
        return false;
    }
    skip_blanks();
    return at_end();
}

}  // namespace

std::string json_text(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\u00";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::optional<JsonObject> read_json_object(std::string_view line) {
    JsonObject object;
    if (!Reader(line).object(&object)) {
        return std::nullopt;
    }
    return object;
}

}  // namespace intuition::web
