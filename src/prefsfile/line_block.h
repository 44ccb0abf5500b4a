// The writer's lines, put together in a block of text that goes to the file
// a block at a time: each line's fixed words, quoted values and numbers are
// appended as they are, with no format to take apart. The block measures
// its lines as they end, so that the writer knows its longest line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/dos/dos.h"

class LineBlock {
public:
    // Lines for `file`; with none, the lines are only measured.
    explicit LineBlock(dos::File* file) : file_(file) {}
    LineBlock(const LineBlock&) = delete;
    LineBlock& operator=(const LineBlock&) = delete;
    // What is still in the block goes to the file.
    ~LineBlock() { flush(); }

    // Appends `text`, a fixed text of the writer that holds no newline, as
    // it is.
    void text(std::string_view text) {
        if (text.size() > SIZE - used_) [[unlikely]] {
            in_pieces(text);
            return;
        }
        std::memcpy(chars_ + used_, text.data(), text.size());
        used_ += text.size();
    }
    // Appends `value` as it is; a newline in it ends a line.
    void unquoted(const char* value) { in_pieces(value); }
    // Appends `value` in quotes, with a backslash in front of each "'" and
    // "\" that it holds; a newline in it ends a line.
    void quoted(const char* value);
    // Appends `number` in decimal.
    void number(long number) {
        if (number >= 0 && number <= 9 && used_ < SIZE) {
            chars_[used_++] = static_cast<char>('0' + number);
            return;
        }
        number_in_full(number);
    }
    // Ends the line with its newline.
    void end_line() {
        room_for(1);
        chars_[used_++] = '\n';
        line_ended_at(used_);
    }

    // The length of the longest line appended so far, its newline
    // included; a last line without one counts as it stands.
    std::size_t longest_line() const {
        return std::max(longest_, line_before_ + used_ - line_start_);
    }

    // Hands what the block holds to the file.
    void flush();

private:
    static constexpr std::size_t SIZE = 16384;

    // Appends `number`, of any size, in decimal.
    void number_in_full(long number);
    // Appends `text`, which may hold newlines, across the end of the block.
    void in_pieces(std::string_view text);
    // Notes the newlines that the block holds from `begin` to `end`.
    void note_lines(std::size_t begin, std::size_t end);

    // Makes room for `size` more bytes, of at most SIZE.
    void room_for(std::size_t size) {
        if (size > SIZE - used_) {
            flush();
        }
    }
    // Notes that a line ended before `end`, where the next one starts.
    void line_ended_at(std::size_t end) {
        longest_ = std::max(longest_, line_before_ + end - line_start_);
        line_start_ = end;
        line_before_ = 0;
    }

    dos::File* file_;
    std::size_t used_ = 0;
    std::size_t line_start_ = 0;   // where the line under way starts in the block
    std::size_t line_before_ = 0;  // what the file already took of that line
    std::size_t longest_ = 0;      // of the lines ended
    char chars_[SIZE];
};
