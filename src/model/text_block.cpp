#include "model/text_block.h"

#include <cstring>

#include "platform/exec/alloc.h"
#include "platform/exec/pool.h"

// The characters are copied before the old block goes, so that a text may
// be set from a part of itself.
bool TextBlock::assign(const char* chars, std::size_t length) {
    if (length == 0) {
        release();
        return true;
    }
    std::size_t needed = sizeof(Size) + length + 1;
    char* target = chars_;
    if (needed > block_size()) {
        constexpr std::size_t grain = exec::Pool::GRAIN;
        Size size = static_cast<Size>((needed + grain - 1) / grain * grain);
        char* block = static_cast<char*>(exec::alloc_block(size));
        if (block == nullptr) {
            return false;
        }
        std::memcpy(block, &size, sizeof size);
        target = block + sizeof size;
    }
    std::memmove(target, chars, length);
    target[length] = '\0';
    if (target != chars_) {
        give_back_block();
        chars_ = target;
    }
    return true;
}

void TextBlock::release() {
    give_back_block();
    chars_ = empty_;
}

void TextBlock::give_back_block() {
    if (chars_ != empty_) {
        exec::free_block(chars_ - sizeof(Size), block_size());
    }
}

std::size_t TextBlock::block_size() const {
    if (chars_ == empty_) {
        return 0;
    }
    Size size;
    std::memcpy(&size, chars_ - sizeof size, sizeof size);
    return size;
}
