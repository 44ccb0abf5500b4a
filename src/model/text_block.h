// The characters of a long text field, sized to what it holds: a short text
// in place, a longer one in a block of the model's memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/exec/pool.h"

class TextBlock {
public:
    // The longest text kept in place.
    static constexpr std::size_t NEAR_LENGTH = 6;
    // The largest block, terminating zero included.
    static constexpr std::size_t LARGEST_ROOM = 255 * exec::Pool::GRAIN;

    TextBlock() : chars_(near_) { near_[0] = '\0'; }
    // It points into itself, so it stays where it was made.
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Holds the `length` characters at `chars` and a zero behind them
    // (`length` below LARGEST_ROOM). A text that fits the room already held
    // takes no new block; a longer one takes a block of its length rounded
    // up to the pool's grain, and the old block is given back. Returns false
    // when memory runs out: the text is then as it was.
    bool assign(const char* chars, std::size_t length);

    // Gives back the block, if any, and leaves the empty text in place.
    void release();

    const char* c_str() const { return chars_; }
    char* data() { return chars_; }

private:
    char* chars_;  // near_, or the block
    char near_[NEAR_LENGTH + 1];
    std::uint8_t grains_ = 0;  // the block's size in grains; 0 while in place
};
