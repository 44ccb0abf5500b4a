// The reading commands of the command line: show, and get of a setting or
// an entry, as text or JSON.
#pragma once

#include "tools/cli_arguments.h"

// Reads the file of `arguments` and prints what they ask for. Returns the
// exit status.
int run_reading(const CliArguments& arguments);
