#include "model/text_block.h"

#include <cstring>

#include "platform/exec/alloc.h"

namespace {
constexpr std::size_t GRAIN = exec::Pool::GRAIN;
}  // namespace

// The characters are copied before the old block goes, so that a text may
// be set from a part of itself.
bool TextBlock::assign(const char* chars, std::size_t length) {
    std::size_t needed = length + 1;
    char* target = chars_;
    std::size_t grains = grains_;
    if (needed <= sizeof near_) {
        target = near_;
        grains = 0;
    } else if (needed > grains_ * GRAIN) {
        grains = (needed + GRAIN - 1) / GRAIN;
        target = static_cast<char*>(exec::alloc_block(grains * GRAIN));
        if (target == nullptr) {
            return false;
        }
    }
    std::memmove(target, chars, length);
    target[length] = '\0';
    if (target != chars_) {
        if (grains_ != 0) {
            exec::free_block(chars_, grains_ * GRAIN);
        }
        chars_ = target;
        grains_ = static_cast<std::uint8_t>(grains);
    }
    return true;
}

void TextBlock::release() {
    if (grains_ != 0) {
        exec::free_block(chars_, grains_ * GRAIN);
        grains_ = 0;
    }
    chars_ = near_;
    near_[0] = '\0';
}
