// The command line of quillmarsh-prefs-check.
#pragma once

#include <cstdio>
#include <vector>

#include "prefsfile/load_prefs.h"
#include "prefsfile/reader_messages.h"

struct Arguments {
    std::vector<const char*> files;  // as given; none stands for the file in use
    const char* rewrite = nullptr;   // OUT of --rewrite, or none
    ReadMode mode = READ_AS_EDITOR;  // READ_STRICT with --strict
    MessageForm form = MESSAGES_OWN;
    bool help = false;
    bool version = false;
};

// Reads the options and the files of `argv` into `arguments`. Returns
// false on wrong arguments, after a line on standard error that says what
// is wrong, naming the option.
bool parse_arguments(int argc, char** argv, Arguments* arguments);

// Prints the summary of the options (--help) on `stream`.
void print_usage(std::FILE* stream);

// Prints the program's name and version (--version) on standard output.
void print_version();
