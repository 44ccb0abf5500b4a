#include "prefsfile/parse.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/output.h"

int parse_quoted(char* line, char* destination, int position, long line_number, int limit,
                 const char* file_name) {
    position = skip_blanks(line, position);
    if (line[position] != '\'') {
        dos::Printf("Syntax error in '%s', line %ld\n", file_name, line_number);
        return -1;
    }
    ++position;
    std::size_t room = static_cast<std::size_t>(limit - 1);
    std::size_t stored = 0;
    for (;;) {
        // The characters up to the next quote, backslash or end go in one copy.
        std::size_t span = std::strcspn(line + position, "'\\");
        std::size_t kept = std::min(span, room - stored);
        std::memmove(destination + stored, line + position, kept);
        stored += kept;
        position += static_cast<int>(span);
        char c = line[position];
        if (c == '\\') {
            c = line[++position];
        } else if (c == '\'') {
            destination[stored] = '\0';
            return position + 1;
        }
        if (c == '\0') {
            dos::Printf("Missing quote in '%s', line %ld\n", file_name, line_number);
            return -1;
        }
        if (stored < room) {
            destination[stored++] = c;
        }
        ++position;
    }
}

int parse_number(const char* line, std::int32_t* destination, int position, long line_number,
                 const char* file_name) {
    position = skip_blanks(line, position);
    bool negative = line[position] == '-';
    if (negative) {
        ++position;
    }
    if (line[position] < '0' || line[position] > '9') {
        dos::Printf("Number expected at line %ld of '%s'\n", line_number, file_name);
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
