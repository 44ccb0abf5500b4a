// The changes of a call of the command line, or its document, made and
// written among others: the file read, changed and written while no one
// else changes it, read again when someone did, a few times at most.
#pragma once

#include "tools/cli_arguments.h"

// Makes the changes or applies the document of `arguments` and writes the
// files, or with --check says what would change. Returns the exit status.
int run_changes(const CliArguments& arguments);
