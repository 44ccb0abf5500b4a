// The characters of a long text field, sized to what it holds: a block of
// the model's memory that starts with its own size, or none for the empty
// text.
#pragma once

#include <cstddef>
#include <cstdint>

class TextBlock {
public:
    // The block's size, kept in front of its characters.
    using Size = std::uint16_t;
    // The largest block, and the longest text it holds behind its size and
    // before its terminating zero.
    static constexpr std::size_t LARGEST_BLOCK = 4096;
    static constexpr std::size_t LONGEST_TEXT = LARGEST_BLOCK - sizeof(Size) - 1;

    TextBlock() = default;
    // A text is released by its entry, never copied.
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Holds the `length` characters at `chars` and a zero behind them, in a
    // block of at most LARGEST_BLOCK bytes. A text that fits the block held
    // takes no new one; a longer one takes a block of its length rounded up
    // to the pool's grain, and the old block is given back. Returns false
    // when memory runs out: the text is then as it was.
    bool assign(const char* chars, std::size_t length);

    // Gives back the block, if any, and leaves the empty text.
    void release();

    const char* c_str() const { return chars_; }
    char* data() { return chars_; }

private:
    std::size_t block_size() const;
    // Frees the block, if any; the characters then point nowhere valid.
    void give_back_block();

    // The empty text of every field without a block. Rewriting it in place
    // can only write its zero again.
    inline static char empty_[1] = {};

    char* chars_ = empty_;
};
