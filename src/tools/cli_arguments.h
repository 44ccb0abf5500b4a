// The command line of quillmarsh-prefs-cli.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/cli_changes.h"

struct CliArguments {
    const char* file = nullptr;   // --file: read and write this file alone
    bool use = false;             // --use: write the settings in use alone
    bool check = false;           // --check: write nothing, say what would change
    bool diff = false;            // --diff: show each change as a unified diff
    bool json = false;            // --json: read commands print JSON
    bool secrets = false;         // --show-secrets
    const char* apply = nullptr;  // --apply: a document's file, or "-"
    bool show = false;            // the show command
    Change get;                   // the get command, when `getting`
    bool getting = false;
    std::vector<Change> changes;  // set, add, change, delete
    bool input_taken = false;     // a value was read from standard input
    bool help = false;
    bool version = false;
};

// Reads `argv` into `arguments`. Returns "", or what is wrong and where
// ("argument 4: ...").
std::string parse_cli_arguments(int argc, char** argv, CliArguments* arguments);

// Prints the summary of the options and commands (--help) on `stream`.
void print_cli_usage(std::FILE* stream);
