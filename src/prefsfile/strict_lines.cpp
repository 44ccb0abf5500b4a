/*
 * Finds what a line loses when read, with state carried between lines: an overfull line is noted
 * in one call and reported in the next. The lines of a file must therefore be checked in order.
 */
#include "prefsfile/strict_lines.h"

#include <cstring>
#include <string>

#include "prefsfile/line_check.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/reader_messages.h"

namespace {

constexpr char BYTE_ORDER_MARK_BYTES[] = "\xef\xbb\xbf";

}  // namespace

bool StrictLines::check(const char* line, std::size_t length, const LinePlace& place) {
    const char* file_name = place.file_name;
    long line_number = place.number;
    bool clean = true;
    if (goes_on_) {
        print_message({"Line longer than " + std::to_string(LONGEST_LINE) + " bytes", IN_FILE_LINE},
                      file_name, line_number - 1);
        clean = false;
        explained_line_ = line_number;
    }
    if (line_number == 1 && length >= 3 && std::memcmp(line, BYTE_ORDER_MARK_BYTES, 3) == 0) {
        print_message(BYTE_ORDER_MARK, file_name, line_number);
        clean = false;
        explained_line_ = line_number;
    }
    // Leaves explained_line_ alone, so that an unknown keyword before the NUL byte can still be
    // reported.
    if (std::memchr(line, '\0', length) != nullptr) {
        print_message(NUL_BYTE, file_name, line_number);
        clean = false;
    }
    goes_on_ = length == LONGEST_LINE && line[length - 1] != '\n';
    return clean;
}

bool is_comment_or_blank(const char* text) {
    return text[0] == '#' || text[0] == '\0' || text[0] == '\n' ||
           (text[0] == '\r' && (text[1] == '\n' || text[1] == '\0'));
}

void print_value_cut(std::size_t capacity, const char* file_name, long line_number) {
    // A capacity of 256 gives 255, without the terminating zero.
    std::string text = "Value cut to " + std::to_string(capacity - 1) + " characters";
    print_message({text, IN_FILE_LINE}, file_name, line_number);
}
