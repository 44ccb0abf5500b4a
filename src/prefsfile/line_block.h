// The writer's lines, put together in a block of text that goes to the file
// a block at a time: each line's fixed words, quoted values and numbers are
// appended as they are, with no format to take apart.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/dos/dos.h"

class LineBlock {
public:
    explicit LineBlock(dos::File* file) : file_(file) {}
    LineBlock(const LineBlock&) = delete;
    LineBlock& operator=(const LineBlock&) = delete;
    // What is still in the block goes to the file.
    ~LineBlock() { flush(); }

    // Appends `text` as it is.
    void text(std::string_view text) {
        if (text.size() > SIZE - used_) [[unlikely]] {
            text_in_pieces(text);
            return;
        }
        std::memcpy(chars_ + used_, text.data(), text.size());
        used_ += text.size();
    }
    // Appends `value` in quotes, with a backslash in front of each "'" and
    // "\" that it holds.
    void quoted(const char* value);
    // Appends `number` in decimal.
    void number(long number) {
        if (number >= 0 && number <= 9 && used_ < SIZE) {
            chars_[used_++] = static_cast<char>('0' + number);
            return;
        }
        number_in_full(number);
    }

    // Hands what the block holds to the file, which then knows its lines
    // (dos::LongestLine).
    void flush();

private:
    static constexpr std::size_t SIZE = 16384;

    // Appends `number`, of any size, in decimal.
    void number_in_full(long number);
    // Appends `text` across the end of the block.
    void text_in_pieces(std::string_view text);

    // Makes room for `size` more bytes, of at most SIZE.
    void room_for(std::size_t size) {
        if (size > SIZE - used_) {
            flush();
        }
    }

    dos::File* file_;
    std::size_t used_ = 0;
    char chars_[SIZE];
};
