#include "prefsfile/parse.h"

#include "prefsfile/reader_messages.h"

void print_syntax_error(long line_number, const char* file_name) {
    print_message(SYNTAX_ERROR, file_name, line_number);
}

void print_missing_quote(long line_number, const char* file_name) {
    print_message(MISSING_QUOTE, file_name, line_number);
}

void print_number_expected(long line_number, const char* file_name) {
    print_message(NUMBER_EXPECTED, file_name, line_number);
}
