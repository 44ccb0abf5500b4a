/*
 * Handles the texts that the inline assign passes on: one too long for the field, or one replacing
 * a text held outside it. assign_elsewhere chooses by length between leave_block and
 * assign_in_block, and both rely on the mark in the field's last byte and the size stored in front
 * of the characters. Only memory marked IN_BLOCK is freed; a room behind an entry is reused but
 * left to the entry.
 */
#include "model/text_block.h"

#include "platform/exec/alloc.h"
#include "platform/exec/pool.h"

// The address lies in the first bytes, its last byte under the mark.
template <std::size_t FIELD>
char* TextBlockOf<FIELD>::block_chars() const {
    std::uintptr_t address;
    std::memcpy(&address, bytes_, sizeof address);
    // With eight-byte addresses the shift is 56: the top byte, where a short field keeps its mark,
    // is cleared.
    constexpr int mark_shift = 8 * (sizeof address - 1);
    return reinterpret_cast<char*>(address & ~(std::uintptr_t{0xff} << mark_shift));
}

// The characters are copied before the old block goes, so that a text may
// be set from a part of itself.
template <std::size_t FIELD>
bool TextBlockOf<FIELD>::assign_elsewhere(const char* chars, std::size_t length) {
    if (length <= LONGEST_IN_PLACE) {
        leave_block(chars, length);
        return true;
    }
    return assign_in_block(chars, length);
}

template <std::size_t FIELD>
void TextBlockOf<FIELD>::leave_block(const char* chars, std::size_t length) {
    // Address and size are read first, as the new characters overwrite both address and mark.
    char* held = in_block() ? block_chars() - sizeof(Size) : nullptr;
    std::size_t size = block_size();
    move_chars<LONGEST_IN_PLACE>(bytes_, chars, length);
    bytes_[length] = '\0';
    bytes_[ROOM - 1] = '\0';
    exec::free_block(held, size);
}

template <std::size_t FIELD>
bool TextBlockOf<FIELD>::assign_in_block(const char* chars, std::size_t length) {
    std::size_t needed = sizeof(Size) + length + 1;
    // A held size of 32 takes up to 29 characters: two bytes of size and the zero need the rest.
    if (needed <= block_size()) {
        char* target = block_chars();
        move_chars(target, chars, length);
        target[length] = '\0';
        return true;
    }
    auto size = static_cast<Size>(block_for(length));
    char* block = static_cast<char*>(exec::alloc_block(size));
    // Nothing has been changed yet, so the old text survives.
    if (block == nullptr) {
        return false;
    }
    char* held = in_block() ? block_chars() - sizeof(Size) : nullptr;
    std::size_t held_size = block_size();
    hold(block, size, chars, length, IN_BLOCK);
    exec::free_block(held, held_size);
    return true;
}

template <std::size_t FIELD>
void TextBlockOf<FIELD>::release() {
    // Must come before the clearing, which wipes the mark and address it needs.
    give_back_block();
    std::memset(bytes_, 0, sizeof bytes_);
}

template <std::size_t FIELD>
void TextBlockOf<FIELD>::give_back_block() {
    if (in_block()) {
        exec::free_block(block_chars() - sizeof(Size), block_size());
    }
}

template <std::size_t FIELD>
std::size_t TextBlockOf<FIELD>::block_size() const {
    if (!elsewhere()) {
        return 0;
    }
    Size size;
    std::memcpy(&size, block_chars() - sizeof size, sizeof size);
    return size;
}

template class TextBlockOf<8>;
template class TextBlockOf<16>;
