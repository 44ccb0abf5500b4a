#include "platform/dos/output.h"

#include <unistd.h>

#include <cstdio>

#include "platform/dos/file.h"
#include "platform/dos/signals_held.h"

namespace dos {

namespace {

// While output is held: standard output opened for writing, which takes
// the held text when it is closed. Else none, and messages print at once.
ConsoleFile* held = nullptr;

// Holds a message with every signal blocked, and its text flushed to the
// held buffer, so that a signal handler finds the buffer whole.
void hold_message(const char* format, const FormatArg* args, std::size_t count) {
    SignalsHeld signals;
    write_formatted(held, format, args, count);
    std::fflush(held->stream);
}

}  // namespace

void print_formatted(const char* format, const FormatArg* args, std::size_t count) {
    if (held != nullptr) {
        hold_message(format, args, count);
        return;
    }
    WrittenFile out;
    out.stream = stdout;
    write_formatted(&out, format, args, count);
    std::fflush(stdout);
}

void hold_output() {
    if (held == nullptr) {
        held = static_cast<ConsoleFile*>(Open("*", MODE_NEWFILE));
    }
}

void release_output() {
    if (held != nullptr) {
        ConsoleFile* file = held;
        held = nullptr;
        Close(file);
    }
}

void write_held_output() {
    if (held == nullptr) {
        return;
    }
    for (std::size_t done = 0; done < held->held_size;) {
        ssize_t written = write(STDOUT_FILENO, held->held + done, held->held_size - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace dos
