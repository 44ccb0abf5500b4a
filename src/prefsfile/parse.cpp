#include "prefsfile/parse.h"

#include "platform/dos/output.h"

void print_syntax_error(long line_number, const char* file_name) {
    dos::Printf("Syntax error in '%s', line %ld\n", file_name, line_number);
}

void print_missing_quote(long line_number, const char* file_name) {
    dos::Printf("Missing quote in '%s', line %ld\n", file_name, line_number);
}

void print_number_expected(long line_number, const char* file_name) {
    dos::Printf("Number expected at line %ld of '%s'\n", line_number, file_name);
}
