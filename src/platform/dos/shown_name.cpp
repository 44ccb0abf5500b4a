#include "platform/dos/shown_name.h"

namespace dos {

namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Whether the two bytes at `c` are a control character of UTF-8 (U+0080
// to U+009F). The second byte may be the terminating zero.
bool is_utf8_control(const unsigned char* c) {
    return c[0] == 0xc2 && c[1] >= 0x80 && c[1] <= 0x9f;
}

void append_hex(std::string* shown, unsigned char c) {
    const char* digits = "0123456789abcdef";
    *shown += "\\x";
    *shown += digits[c >> 4];
    *shown += digits[c & 0xf];
}

void append_escape(std::string* shown, unsigned char c) {
    switch (c) {
        case '\t': *shown += "\\t"; break;
        case '\n': *shown += "\\n"; break;
        case '\r': *shown += "\\r"; break;
        default: append_hex(shown, c); break;
    }
}

}  // namespace

std::string shown_name(const char* name) {
    std::string shown;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != '\0'; ++c) {
        if (is_utf8_control(c)) {
            append_hex(&shown, c[0]);
            append_hex(&shown, *++c);
        } else if (is_control(*c)) {
            append_escape(&shown, *c);
        } else {
            shown += static_cast<char>(*c);
        }
    }
    return shown;
}

}  // namespace dos
