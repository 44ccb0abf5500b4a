// The two value readers of the preferences file's lines.
#pragma once

#include <cstdint>

// Reads a quoted value that starts at `position` (after blanks) into
// `destination`, storing at most `limit` - 1 characters and a terminating
// zero; a backslash takes the next character as it is. `destination` may
// lie in `line` at or before `position`. Returns the position right after
// the closing quote, or -1 after printing "Syntax error in '%s', line %ld\n"
// or "Missing quote in '%s', line %ld\n".
int parse_quoted(char* line, char* destination, int position, long line_number, int limit,
                 const char* file_name);

// Reads an optionally negative decimal number that starts at `position`
// (after blanks), in signed 32-bit arithmetic that wraps. Returns the
// position of the first character after the digits, or -1 after printing
// "Number expected at line %ld of '%s'\n".
int parse_number(const char* line, std::int32_t* destination, int position, long line_number,
                 const char* file_name);

// The position of the first character at or after `position` that is no blank.
inline int skip_blanks(const char* line, int position) {
    while (line[position] == ' ' || line[position] == '\t') {
        ++position;
    }
    return position;
}
