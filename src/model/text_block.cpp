#include "model/text_block.h"

#include "platform/exec/alloc.h"
#include "platform/exec/pool.h"

// The characters are copied before the old block goes, so that a text may
// be set from a part of itself.
bool TextBlock::assign_elsewhere(const char* chars, std::size_t length) {
    if (length <= LONGEST_IN_PLACE) {
        leave_block(chars, length);
        return true;
    }
    return assign_in_block(chars, length);
}

void TextBlock::leave_block(const char* chars, std::size_t length) {
    char* held = block_chars();
    std::size_t size = block_size();
    std::memmove(bytes_, chars, length);
    bytes_[length] = '\0';
    bytes_[ROOM - 1] = '\0';
    exec::free_block(held - sizeof(Size), size);
}

bool TextBlock::assign_in_block(const char* chars, std::size_t length) {
    std::size_t needed = sizeof(Size) + length + 1;
    if (needed <= block_size()) {
        char* target = block_chars();
        std::memmove(target, chars, length);
        target[length] = '\0';
        return true;
    }
    constexpr std::size_t grain = exec::Pool::GRAIN;
    Size size = static_cast<Size>((needed + grain - 1) / grain * grain);
    char* block = static_cast<char*>(exec::alloc_block(size));
    if (block == nullptr) {
        return false;
    }
    std::memcpy(block, &size, sizeof size);
    char* target = block + sizeof size;
    std::memcpy(target, chars, length);
    target[length] = '\0';
    give_back_block();
    std::memcpy(bytes_, &target, sizeof target);
    bytes_[ROOM - 1] = IN_BLOCK;
    return true;
}

void TextBlock::release() {
    give_back_block();
    bytes_[0] = '\0';
    bytes_[ROOM - 1] = '\0';
}

void TextBlock::give_back_block() {
    if (in_block()) {
        exec::free_block(block_chars() - sizeof(Size), block_size());
    }
}

std::size_t TextBlock::block_size() const {
    if (!in_block()) {
        return 0;
    }
    Size size;
    std::memcpy(&size, block_chars() - sizeof size, sizeof size);
    return size;
}
