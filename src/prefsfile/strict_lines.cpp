#include "prefsfile/strict_lines.h"

#include <cstring>
#include <string>

#include "prefsfile/line_check.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/reader_messages.h"

namespace {

constexpr char BYTE_ORDER_MARK_BYTES[] = "\xef\xbb\xbf";

}  // namespace

bool StrictLines::check_closely(const char* line, std::size_t length, const LinePlace& place) {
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
    if (holds_nul(line, length)) {
        print_message(NUL_BYTE, file_name, line_number);
        clean = false;
    }
    goes_on_ = length == LONGEST_LINE && line[length - 1] != '\n';
    if (goes_on_) {
        next_line_ = nullptr;
    }
    return clean;
}

bool StrictLines::holds_nul(const char* line, std::size_t length) {
    if (line != next_line_ || line + length > clean_until_) {
        // Lines lent from the file's buffer follow each other there.
        std::size_t ahead = line == buffer_ ? 0 : dos::BytesAhead(file_);
        const void* nul = std::memchr(line, '\0', length + ahead);
        clean_until_ = nul != nullptr ? static_cast<const char*>(nul) : line + length + ahead;
    }
    next_line_ = line + length;
    return next_line_ > clean_until_;
}

bool is_comment_or_blank(const char* text) {
    return text[0] == '#' || text[0] == '\0' || text[0] == '\n' ||
           (text[0] == '\r' && (text[1] == '\n' || text[1] == '\0'));
}

void print_value_cut(std::size_t capacity, const char* file_name, long line_number) {
    std::string text = "Value cut to " + std::to_string(capacity - 1) + " characters";
    print_message({text, IN_FILE_LINE}, file_name, line_number);
}
