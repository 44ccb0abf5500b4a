#include "prefsfile/strict_lines.h"

#include <cstring>
#include <string>

#include "prefsfile/line_check.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/reader_messages.h"

namespace {

// What the bytes of the buffer that no line has taken hold.
constexpr char UNTAKEN = '\x7f';

constexpr char BYTE_ORDER_MARK_BYTES[] = "\xef\xbb\xbf";

// The bytes that dos::FGets put into `line`, without its terminating zero,
// where the text of `line` is `length` long: the zero that stands last in
// the buffer, since every byte behind what it put there is UNTAKEN. A line
// that ends with its newline, or that fills the buffer, holds no NUL byte,
// and its text's length tells.
std::size_t taken_length(const char* line, std::size_t length) {
    if ((length > 0 && line[length - 1] == '\n') || length == LONGEST_LINE) {
        return length;
    }
    const void* last_zero = memrchr(line, '\0', LINE_BUFFER_SIZE);
    return static_cast<std::size_t>(static_cast<const char*>(last_zero) - line);
}

}  // namespace

StrictLines::StrictLines(char* line) : line_(line) {
    std::memset(line_, UNTAKEN, LINE_BUFFER_SIZE);
}

bool StrictLines::check(const char* file_name, long line_number) {
    std::size_t text_length = std::strlen(line_);
    std::size_t length = taken_length(line_, text_length);
    bool clean = true;
    explained_ = false;
    if (goes_on_) {
        print_message({"Line longer than " + std::to_string(LONGEST_LINE) + " bytes", IN_FILE_LINE},
                      file_name, line_number - 1);
        clean = false;
        explained_ = true;
    }
    if (line_number == 1 && std::strncmp(line_, BYTE_ORDER_MARK_BYTES, 3) == 0) {
        print_message(BYTE_ORDER_MARK, file_name, line_number);
        clean = false;
        explained_ = true;
    }
    if (text_length < length) {
        print_message(NUL_BYTE, file_name, line_number);
        clean = false;
    }
    goes_on_ = length == LONGEST_LINE && line_[length - 1] != '\n';
    bytes_ = length + 1;
    return clean;
}

void StrictLines::done() { std::memset(line_, UNTAKEN, bytes_); }

bool is_comment_or_blank(const char* text) {
    return text[0] == '#' || text[0] == '\0' || text[0] == '\n' ||
           (text[0] == '\r' && (text[1] == '\n' || text[1] == '\0'));
}

void print_value_cut(std::size_t capacity, const char* file_name, long line_number) {
    std::string text = "Value cut to " + std::to_string(capacity - 1) + " characters";
    print_message({text, IN_FILE_LINE}, file_name, line_number);
}
