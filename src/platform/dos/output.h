// The program's messages on standard output, through one channel.
//
// While a front end owns the terminal, the messages are held back and come
// out, in the order they were given, when it gives the terminal back.
#pragma once

#include "platform/dos/dos.h"

namespace dos {

// Writes formatted text ("%s", "%ld", "%%", as FPrintf) to standard output,
// or holds it back while output is held.
template <class... Args>
void Printf(const char* format, Args... args) {
    const FormatArg values[sizeof...(args) + 1] = {FormatArg(args)..., FormatArg(0L)};
    print_formatted(format, values, sizeof...(args));
}

void print_formatted(const char* format, const FormatArg* args, std::size_t count);

// From now on, messages are held back.
void hold_output();
// Writes what was held back, in order, and prints at once from now on.
void release_output();

// Writes what was held back so far straight to standard output, for a
// program that a signal ends while its output is held. Safe to call in a
// signal handler: a message is held with every signal blocked.
void write_held_output();

}  // namespace dos
