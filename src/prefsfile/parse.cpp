/*
 * Binds each message of the value readers to a line's place; parse_quoted and parse_number call
 * these just before returning -1.
 */
#include "prefsfile/parse.h"

#include "prefsfile/reader_messages.h"

void print_syntax_error(const LinePlace& place) {
    print_message(SYNTAX_ERROR, place.file_name, place.number);
}

void print_missing_quote(const LinePlace& place) {
    print_message(MISSING_QUOTE, place.file_name, place.number);
}

void print_number_expected(const LinePlace& place) {
    print_message(NUMBER_EXPECTED, place.file_name, place.number);
}
