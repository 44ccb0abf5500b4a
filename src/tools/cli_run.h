// The changes of a call of the command line, or its document, made and
// written among others: the file read, changed and written while no one
// else changes it, read again when someone did, a few times at most.
#pragma once

#include "tools/cli_arguments.h"

// What runs in each try once the changes are made, right before the files
// are checked for what others did to them since they were read: nothing
// for the program; a test changes a file there, as someone else would.
using BeforeWriting = void (*)();

// Makes the changes or applies the document of `arguments` and writes the
// files, or with --check says what would change. Returns the exit status.
int run_changes(const CliArguments& arguments, BeforeWriting before_writing = nullptr);
