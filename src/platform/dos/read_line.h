// ReadLine, inline: the reader calls it for every line of a file, and most
// lines take only its quick path; and its form for a reader that also
// looks for NUL bytes.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/dos/byte_lanes.h"
#include "platform/dos/dos.h"
#include "platform/dos/file.h"

namespace dos {

// FGets for every case: a line that goes on behind the bytes in the
// buffer, one that fills `buffer`, and the end of the file; `*length` is
// set to what it put into `buffer`.
char* read_line(ReadFile* in, char* buffer, int size, std::size_t* length);

// Reads one line as FGets does, but lends it where it lies: in the file's
// own buffer when it lies whole there, newline and all, with nothing written
// behind it, else copied into `buffer` as FGets copies it. So the line ends
// at its newline, or at a zero when it has none. Sets `*length` to the
// line's length, its newline included, which tells a NUL byte in the line
// from its end. The line may be changed up to its end, and holds until the
// next read of the file. Not to be mixed with FGets on the same file.
// Most lines lie whole in the buffer: they take one search, which may read
// the READ_SLACK bytes behind those read (all of them when none is left),
// and stay there.
inline char* ReadLine(File* file, char* buffer, int size, std::size_t* length) {
    ReadFile* in = static_cast<ReadFile*>(file);
    char* next = in->buffer + in->begin;
    std::size_t piece = std::min(in->end - in->begin, static_cast<std::size_t>(size - 1));
    std::size_t newline = first_in(next, piece, '\n');
    if (newline >= piece) [[unlikely]] {
        return read_line(in, buffer, size, length);
    }
    *length = newline + 1;
    in->begin += *length;
    return next;
}

// Reads one line as ReadLine does, when it lies whole in the file's own
// buffer and holds no NUL byte: the same search finds its newline and
// tells that no NUL byte comes before it. Returns none, having read
// nothing, for any other line, which is left to ReadLine.
inline char* ReadLineWithoutNul(File* file, int size, std::size_t* length) {
    ReadFile* in = static_cast<ReadFile*>(file);
    char* next = in->buffer + in->begin;
    std::size_t piece = std::min(in->end - in->begin, static_cast<std::size_t>(size - 1));
    std::size_t end = first_in(next, piece, '\n', '\0');
    if (end >= piece || next[end] != '\n') [[unlikely]] {
        return nullptr;
    }
    *length = end + 1;
    in->begin += *length;
    return next;
}

}  // namespace dos
