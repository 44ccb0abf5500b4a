// Start-up and shutdown of the editor.
#pragma once

#include <string>

#include "platform/intuition/intuition.h"

// Opens one library or class and its "main" interface, storing both in the
// out places (for shutdown) also on failure. Returns 1, or 0 after printing
// why.
int open_class(intuition::Library** library, const char* name, int version,
               intuition::Interface** interface);

// Acquires everything the editor uses, loads "ENV:quillmarsh.prefs" (or
// puts in the built-in defaults) and opens the main window. Where the
// screen leaves standard output to the program, the file is read while the
// editor connects to the display and builds its windows, and read even when
// they cannot be built; else once they are built. Returns 1 when the main
// window is open, else 0 after printing why (after the reader's messages);
// gui_cleanup must run in both cases. A file in use that is there but cannot be opened or read
// to its end is reported on standard output and, once the main window is
// open, in a requester over it; so are the lines that the reader rejected
// (their messages printed as they are read).
int gui_init();

// Shows `lines`, each ended by a newline, in a requester over the main
// window titled `title`.
void show_problem(const char* title, const std::string& lines);

// Releases whatever exists, in a fixed order; safe after any failure.
void gui_cleanup();
