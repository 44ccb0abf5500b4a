// What the editors say of their command line.
#pragma once

#include <cstdio>

// Prints the usage of the editor `program` (--help) on `stream`: its
// options, where its files are, and its exit status.
void print_usage(std::FILE* stream, const char* program);
