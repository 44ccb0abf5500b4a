#include "platform/dos/output.h"

#include <cstdio>

#include "platform/dos/file.h"

namespace dos {

namespace {

// While output is held: standard output opened for writing, which takes
// the held text when it is closed. Else none, and messages print at once.
File* held = nullptr;

}  // namespace

void print_formatted(const char* format, const FormatArg* args, std::size_t count) {
    if (held != nullptr) {
        write_formatted(held, format, args, count);
        return;
    }
    WrittenFile out;
    out.stream = stdout;
    write_formatted(&out, format, args, count);
    std::fflush(stdout);
}

void hold_output() {
    if (held == nullptr) {
        held = Open("*", MODE_NEWFILE);
    }
}

void release_output() {
    if (held != nullptr) {
        Close(held);
        held = nullptr;
    }
}

}  // namespace dos
