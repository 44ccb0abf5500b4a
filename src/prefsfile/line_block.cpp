#include "prefsfile/line_block.h"

#include <charconv>
#include <cstring>

void LineBlock::text_in_pieces(std::string_view text) {
    while (!text.empty()) {
        room_for(std::min(text.size(), SIZE));
        std::size_t piece = std::min(text.size(), SIZE - used_);
        std::memcpy(chars_ + used_, text.data(), piece);
        used_ += piece;
        text.remove_prefix(piece);
    }
}

void LineBlock::quoted(const char* value) {
    std::size_t length = std::strlen(value);
    room_for(2 * length + 2);  // every character escaped, and the quotes
    char* out = chars_ + used_;
    *out++ = '\'';
    for (const char* c = value; c != value + length; ++c) {
        if (*c == '\'' || *c == '\\') {
            *out++ = '\\';
        }
        *out++ = *c;
    }
    *out++ = '\'';
    used_ = static_cast<std::size_t>(out - chars_);
}

void LineBlock::number(long number) {
    constexpr std::size_t longest = 20;  // a sign and 19 digits
    room_for(longest);
    used_ = static_cast<std::size_t>(
        std::to_chars(chars_ + used_, chars_ + used_ + longest, number).ptr - chars_);
}

void LineBlock::flush() {
    if (used_ == 0) {
        return;
    }
    chars_[used_] = '\0';
    dos::FPrintf(file_, "%s", static_cast<const char*>(chars_));
    used_ = 0;
}
