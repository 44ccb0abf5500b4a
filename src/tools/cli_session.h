// What the command line's reading and changing share: its exit statuses,
// its messages, and the model read from a file.
#pragma once

#include <string>

// The exit statuses, as the man page gives them.
enum ExitCode {
    EXIT_UNCHANGED = 0,
    EXIT_CHANGED = 1,
    EXIT_UNREADABLE = 2,
    EXIT_UNWRITABLE = 3,
    EXIT_USAGE = 64,
};

// Prints "quillmarsh-prefs-cli: WHAT" on standard error; returns `status`.
int complain(int status, const std::string& what);

// Reads `file` into a new model, with the reader's messages on standard
// error. A file that is not there yet gives the editor's defaults. Returns
// 0, or the exit status after saying why it cannot be read.
int read_model(const char* file);
