// What an open file is, for the file services.
#pragma once

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

struct File {
    std::FILE* stream = nullptr;  // a new file's
    OpenMode mode = MODE_OLDFILE;
    bool console = false;
    int descriptor = -1;
    std::string temporary;         // a new file until it is put in place
    std::string target;            // the file a new file replaces
    int error = 0;                 // the first error of a new file
    std::size_t line_length = 0;   // of the line being written
    std::size_t longest_line = 0;  // of the lines written whole
    char* held = nullptr;          // standard output's text until Close
    std::size_t held_size = 0;
};

// A file opened for reading: its bytes come through a buffer of its own.
struct ReadFile : File {
    static constexpr std::size_t BUFFER_SIZE = 65536;
    char buffer[BUFFER_SIZE];
    std::size_t begin = 0;  // the first byte not yet handed out
    std::size_t end = 0;    // behind the last byte read
};

}  // namespace dos
