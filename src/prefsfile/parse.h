// The two value readers of the preferences file's lines. They are read for
// every line of a file, so that their quick paths are inline; their
// messages are printed out of line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// The position of the first character at or after `position` that is no blank.
inline int skip_blanks(const char* line, int position) {
    while (line[position] == ' ' || line[position] == '\t') {
        ++position;
    }
    return position;
}

// Print "Syntax error in '%s', line %ld\n", "Missing quote in '%s', line
// %ld\n" and "Number expected at line %ld of '%s'\n", in the form of the
// reader's messages (reader_messages.h).
void print_syntax_error(long line_number, const char* file_name);
void print_missing_quote(long line_number, const char* file_name);
void print_number_expected(long line_number, const char* file_name);

// The length of a quoted value: the characters stored, and those the value
// has in the file (escapes counted once), which are more when it was cut.
struct ValueLength {
    std::size_t stored = 0;
    std::size_t in_file = 0;
};

// Reads a quoted value that starts at `position` (after blanks) into
// `destination`, storing at most `limit` - 1 characters and a terminating
// zero; `length` tells how many, and how many the value has in the file. A
// backslash takes the next character as it is. `destination` may lie in
// `line` at or before `position`. Returns the position right after the
// closing quote, or -1 after printing "Syntax error in '%s', line %ld\n" or
// "Missing quote in '%s', line %ld\n".
inline int parse_quoted(char* line, char* destination, ValueLength* length, int position,
                        long line_number, int limit, const char* file_name) {
    position = skip_blanks(line, position);
    if (line[position] != '\'') {
        print_syntax_error(line_number, file_name);
        return -1;
    }
    ++position;
    std::size_t room = static_cast<std::size_t>(limit - 1);
    std::size_t stored = 0;
    std::size_t in_file = 0;
    for (;;) {
        // The characters up to the next quote, backslash or end go in one copy.
        std::size_t span = std::strcspn(line + position, "'\\");
        std::size_t kept = std::min(span, room - stored);
        std::memmove(destination + stored, line + position, kept);
        stored += kept;
        in_file += span;
        position += static_cast<int>(span);
        char c = line[position];
        if (c == '\\') {
            c = line[++position];
        } else if (c == '\'') {
            destination[stored] = '\0';
            *length = {stored, in_file};
            return position + 1;
        }
        if (c == '\0') {
            print_missing_quote(line_number, file_name);
            return -1;
        }
        if (stored < room) {
            destination[stored++] = c;
        }
        ++in_file;
        ++position;
    }
}

// Reads an optionally negative decimal number that starts at `position`
// (after blanks), in signed 32-bit arithmetic that wraps. Returns the
// position of the first character after the digits, or -1 after printing
// "Number expected at line %ld of '%s'\n".
inline int parse_number(const char* line, std::int32_t* destination, int position, long line_number,
                        const char* file_name) {
    position = skip_blanks(line, position);
    bool negative = line[position] == '-';
    if (negative) {
        ++position;
    }
    if (line[position] < '0' || line[position] > '9') {
        print_number_expected(line_number, file_name);
        return -1;
    }
    std::uint32_t value = 0;
    while (line[position] >= '0' && line[position] <= '9') {
        value = value * 10u + static_cast<std::uint32_t>(line[position] - '0');
        ++position;
    }
    *destination = static_cast<std::int32_t>(negative ? 0u - value : value);
    return position;
}
