// What a strict read reports beside the reader's own messages: what the
// reader drops without a word. A byte order mark before the first line (the
// reader takes that line for an unknown word), a NUL byte (the reader stops
// the line there), a line longer than the line buffer (its rest is read as
// a line of its own), a line that is neither a setting, a comment nor blank,
// and a value cut at its capacity.
#pragma once

#include <cstddef>

#include "prefsfile/parse.h"

// Watches the lines that dos::ReadLine reads from a file, each with its
// length, so that the bytes of each can be told, NUL bytes included. The
// lines that dos::ReadLineWithoutNul reads need no look: they lie whole in
// the file's buffer, hold no NUL byte, and a line that goes on in the next
// is never one of them.
class StrictLines {
public:
    // Checks `line` of `length` bytes, which lies at `place` in its file,
    // right after ReadLine read it: prints a message about a byte order
    // mark before the first line, a NUL byte, and the line before it when
    // this is the rest of a line that did not fit. Returns false when it
    // printed one.
    bool check(const char* line, std::size_t length, const LinePlace& place);

    // Whether the line just checked filled the line buffer without its
    // newline, so that the next line is its rest, to be checked too.
    bool goes_on() const { return goes_on_; }

    // Whether the words of the line at `place`, the line just checked, are
    // said for by check's message, so that they are not reported as an
    // unknown keyword: the line begins with a byte order mark, or is the
    // rest of a longer line.
    bool explained(const LinePlace& place) const { return place.number == explained_line_; }

private:
    bool goes_on_ = false;     // the line filled the buffer without its newline
    long explained_line_ = 0;  // see explained()
};

// Whether `text`, the rest of a line after its leading blanks, is a comment
// ("#") or nothing but the line's end (a newline, with or without a
// carriage return before it).
bool is_comment_or_blank(const char* text);

// The message of a value of `capacity` (its terminating zero included) that
// was cut, with its file and line.
void print_value_cut(std::size_t capacity, const char* file_name, long line_number);
