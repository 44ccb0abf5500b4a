// The characters of a long text field, sized to what it holds: a short text
// stays in place, in the field itself; a longer one lies in a block of the
// model's memory that starts with its own size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

class TextBlock {
public:
    // The block's size, kept in front of its characters.
    using Size = std::uint16_t;
    // The largest block, and the longest text it holds behind its size and
    // before its terminating zero.
    static constexpr std::size_t LARGEST_BLOCK = 4096;
    static constexpr std::size_t LONGEST_TEXT = LARGEST_BLOCK - sizeof(Size) - 1;
    // The field's own bytes, and the longest text they hold with its zero.
    static constexpr std::size_t ROOM = 16;
    static constexpr std::size_t LONGEST_IN_PLACE = ROOM - 1;

    TextBlock() { std::memset(bytes_, 0, sizeof bytes_); }
    // A text is released by its entry, never copied.
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Holds the `length` characters at `chars` and a zero behind them: in
    // place up to LONGEST_IN_PLACE characters, else in a block of at most
    // LARGEST_BLOCK bytes. A text that fits the block held takes no new one;
    // a longer one takes a block of its length rounded up to the pool's
    // grain, and the old block is given back. Returns false when memory runs
    // out: the text is then as it was.
    bool assign(const char* chars, std::size_t length) {
        // Inline for the most common case: a short text where a short one was.
        if (length <= LONGEST_IN_PLACE && !in_block()) {
            std::memmove(bytes_, chars, length);
            bytes_[length] = '\0';
            return true;
        }
        return assign_elsewhere(chars, length);
    }

    // Gives back the block, if any, and leaves the empty text.
    void release();

    // Trades texts with `other`; never fails, and takes no memory.
    void swap(TextBlock& other) { std::swap(bytes_, other.bytes_); }

    const char* c_str() const { return in_block() ? block_chars() : bytes_; }
    char* data() { return in_block() ? block_chars() : bytes_; }

private:
    // The last byte tells where the characters are: zero in place (it is
    // then the zero of a text of LONGEST_IN_PLACE characters), IN_BLOCK in
    // a block whose characters' address the first bytes hold.
    static constexpr char IN_BLOCK = 1;

    bool in_block() const { return bytes_[ROOM - 1] == IN_BLOCK; }
    char* block_chars() const {
        char* chars;
        std::memcpy(&chars, bytes_, sizeof chars);
        return chars;
    }
    std::size_t block_size() const;
    // assign for a text that leaves its block, or goes to one.
    bool assign_elsewhere(const char* chars, std::size_t length);
    // Copies a text of at most LONGEST_IN_PLACE characters into place and
    // gives back the block that held the text.
    void leave_block(const char* chars, std::size_t length);
    // Copies the text into a block, taking a new one when the block held is
    // too small; false when memory runs out.
    bool assign_in_block(const char* chars, std::size_t length);
    // Frees the block, if any; the characters then point nowhere valid.
    void give_back_block();

    char bytes_[ROOM];
};
