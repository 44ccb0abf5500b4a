// File names as messages show them.
#pragma once

#include <string>

namespace dos {

// `name` as a message shows it: each control byte (below 32, and 127) as a
// visible escape, "\t", "\n" and "\r" by their letters and any other as
// "\x" with two hexadecimal digits, and the two bytes of a control
// character of UTF-8 (U+0080 to U+009F) as two such escapes. So a name can
// neither break a message into lines nor move or colour a terminal. Every
// other byte stays as it is: a plain name is shown unchanged.
std::string shown_name(const char* name);

}  // namespace dos
