// What a strict read reports beside the reader's own messages: what the
// reader drops without a word. A byte order mark before the first line (the
// reader takes that line for an unknown word), a NUL byte (the reader stops
// the line there), a line longer than the line buffer (its rest is read as
// a line of its own), a line that is neither a setting, a comment nor blank,
// and a value cut at its capacity.
#pragma once

#include <cstddef>
#include <string>

// Watches the lines that dos::FGets reads into a line buffer of
// LINE_BUFFER_SIZE bytes, so that the bytes of each can be told, NUL bytes
// included: every byte of the buffer that a line has not taken is kept
// other than zero.
class StrictLines {
public:
    // Watches `line`; its first LINE_BUFFER_SIZE bytes are overwritten.
    explicit StrictLines(char* line);

    // Checks the line just read into the buffer, line `line_number` of the
    // file `file_name`: prints a message about a byte order mark before the
    // first line, a NUL byte, and the line before it when this is the rest
    // of a line that did not fit. Returns false when it printed one.
    bool check(const char* file_name, long line_number);

    // Whether the words of the line just checked are said for by check's
    // message, so that they are not reported as an unknown keyword: the
    // line begins with a byte order mark, or is the rest of a longer line.
    bool explained() const { return explained_; }

    // Makes the buffer ready for the next line; after the line was handled.
    void done();

private:
    char* line_;
    std::size_t bytes_ = 0;   // what the line took of the buffer, its zero included
    bool goes_on_ = false;    // the line filled the buffer without its newline
    bool explained_ = false;  // see explained()
};

// Whether `text`, the rest of a line after its leading blanks, is a comment
// ("#") or nothing but the line's end (a newline, with or without a
// carriage return before it).
bool is_comment_or_blank(const char* text);

// The message of a value of `capacity` (its terminating zero included) that
// was cut, with its file and line.
void print_value_cut(std::size_t capacity, const char* file_name, long line_number);
