// What an open file is, for the file services and the quick path of ReadLine
// (read_line.h): one of three kinds, each of which releases what it holds
// when it is deleted.
#pragma once

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/stamp.h"

namespace dos {

struct File {
    virtual ~File() = default;

    // What Close returns for this kind, once its work is done; the file is
    // deleted afterwards. A file read has nothing to finish.
    virtual int finish() { return 1; }
};

// A file opened for reading: its bytes come through a buffer of its own.
struct ReadFile : File {
    ReadFile(int descriptor, std::uint64_t size) : descriptor(descriptor), size_opened(size) {}
    ~ReadFile() override;

    int descriptor;
    std::uint64_t size_opened;  // what the walk found before it was opened
    static constexpr std::size_t BUFFER_SIZE = 65536;
    // With the room behind the bytes read that a line lent in place may be
    // read past its end (READ_SLACK).
    char buffer[BUFFER_SIZE + READ_SLACK];
    std::size_t begin = 0;   // the first byte not yet handed out
    std::size_t end = 0;     // behind the last byte read
    std::size_t offset = 0;  // of the file, behind the last byte read
    int error = 0;           // of the first read that failed; it stays
    ReadStamp stamp;         // of the file, when it is the one stamped as it is read
};

// A file written with FPrintf or Write: its text goes to `stream`.
struct WrittenFile : File {
    std::FILE* stream = nullptr;
};

// Standard output, whose text is held until Close, so that a file
// discarded leaves nothing there either.
struct ConsoleFile : WrittenFile {
    ~ConsoleFile() override;
    int finish() override;

    char* held = nullptr;
    std::size_t held_size = 0;
};

// Sets what IoErr() returns from now on.
void set_io_error(int code);
// Sets what IoErr() returns, one of the errors that name a place, with the
// text that error_text gives for it until the next such error.
void set_detailed_error(int code, const std::string& detail);

// The host path of `name` into `path`; false, with the error set, when the
// folder of its volume cannot be found.
bool resolve(const char* name, std::string* path);

// 0 for a regular file; for anything else, why it is no file to read or
// replace.
int kind_error(unsigned mode);

}  // namespace dos
