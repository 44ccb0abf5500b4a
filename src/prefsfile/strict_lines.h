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

#include "platform/dos/dos.h"
#include "prefsfile/line_check.h"
#include "prefsfile/parse.h"

// Watches the lines that dos::ReadLine reads from a file, each with its
// length, so that the bytes of each can be told, NUL bytes included.
class StrictLines {
public:
    // For the lines of `file`, those that do not lie whole in the file's
    // own buffer copied into `buffer`.
    StrictLines(dos::File* file, const char* buffer) : file_(file), buffer_(buffer) {}

    // Checks `line` of `length` bytes, which lies at `place` in its file,
    // right after ReadLine read it: prints a message about a
    // byte order mark before the first line, a NUL byte, and the line before
    // it when this is the rest of a line that did not fit. Returns false
    // when it printed one. Most lines start where the one before ended, in
    // the bytes already searched for a NUL byte, and need nothing more.
    bool check(const char* line, std::size_t length, const LinePlace& place) {
        if (line == next_line_ && line + length <= clean_until_) [[likely]] {
            next_line_ = line + length;
            return true;
        }
        return check_closely(line, length, place);
    }

    // Whether the words of the line at `place`, the line just checked, are
    // said for by check's message, so that they are not reported as an
    // unknown keyword: the line begins with a byte order mark, or is the
    // rest of a longer line.
    bool explained(const LinePlace& place) const { return place.number == explained_line_; }

private:
    // check for a line that does not start where the one before ended (the
    // first, one copied into the buffer, the first of a block, the one after
    // a line that filled the buffer), or that reaches the NUL byte found or
    // the end of the bytes searched.
    bool check_closely(const char* line, std::size_t length, const LinePlace& place);

    // Whether the line holds a NUL byte. The line and the bytes behind it
    // in the file's buffer are searched at once, unless the line lies in
    // what was searched before without reaching the NUL byte found.
    bool holds_nul(const char* line, std::size_t length);

    dos::File* file_;
    const char* buffer_;
    bool goes_on_ = false;               // the line filled the buffer without its newline
    long explained_line_ = 0;            // see explained()
    const char* next_line_ = nullptr;    // where a line right after the last one starts,
                                         // or none for a line to be looked at closely
    const char* clean_until_ = nullptr;  // the NUL byte found, or the end of the bytes searched
};

// Whether `text`, the rest of a line after its leading blanks, is a comment
// ("#") or nothing but the line's end (a newline, with or without a
// carriage return before it).
bool is_comment_or_blank(const char* text);

// The message of a value of `capacity` (its terminating zero included) that
// was cut, with its file and line.
void print_value_cut(std::size_t capacity, const char* file_name, long line_number);
