// What a strict read reports beside the reader's own messages: what the
// reader drops without a word. A byte order mark before the first line (the
// reader takes that line for an unknown word), a NUL byte (the reader stops
// the line there), a line longer than the line buffer (its rest is read as
// a line of its own), a line that is neither a setting, a comment nor blank,
// and a value cut at its capacity.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "prefsfile/line_check.h"

// Watches the lines of a file as the reader reads them, each with its
// length, so that the bytes of each can be told, NUL bytes included.
class StrictLines {
public:
    // Checks `line` of `length` bytes, line `line_number` of the file
    // `file_name`: prints a message about a byte order mark before the first
    // line, a NUL byte, and the line before it when this is the rest of a
    // line that did not fit. `ahead` bytes follow the line in memory: those
    // of the lines that come next, as long as each starts where the one
    // before ended. Returns false when it printed one.
    bool check(const char* line, std::size_t length, std::size_t ahead, const char* file_name,
               long line_number) {
        if (goes_on_ || line_number == 1 || holds_nul(line, length, ahead)) [[unlikely]] {
            return check_closely(line, length, file_name, line_number);
        }
        explained_ = false;
        goes_on_ = length == LONGEST_LINE && line[length - 1] != '\n';
        return true;
    }

    // Whether the words of the line just checked are said for by check's
    // message, so that they are not reported as an unknown keyword: the
    // line begins with a byte order mark, or is the rest of a longer line.
    bool explained() const { return explained_; }

private:
    // Whether the line holds a NUL byte. The first line of a run of lines
    // that follow each other in memory has its bytes and those ahead of it
    // searched at once, and the search goes on only from a line that
    // reaches the NUL byte found or the end of what was searched.
    bool holds_nul(const char* line, std::size_t length, std::size_t ahead) {
        if (line != next_line_ || line + length > clean_until_) {
            const void* nul = std::memchr(line, '\0', length + ahead);
            clean_until_ = nul != nullptr ? static_cast<const char*>(nul) : line + length + ahead;
        }
        next_line_ = line + length;
        return next_line_ > clean_until_;
    }

    // check for a line that may hold what a message is printed for.
    bool check_closely(const char* line, std::size_t length, const char* file_name,
                       long line_number);

    bool goes_on_ = false;               // the line filled the buffer without its newline
    bool explained_ = false;             // see explained()
    const char* next_line_ = nullptr;    // where a line right after the last one starts
    const char* clean_until_ = nullptr;  // the NUL byte found, or the end of the bytes searched
};

// Whether `text`, the rest of a line after its leading blanks, is a comment
// ("#") or nothing but the line's end (a newline, with or without a
// carriage return before it).
bool is_comment_or_blank(const char* text);

// The message of a value of `capacity` (its terminating zero included) that
// was cut, with its file and line.
void print_value_cut(std::size_t capacity, const char* file_name, long line_number);
