// Moves the characters of a text, most of which are short: up to 32 of
// them in two pieces of a fixed size each, which may overlap, every byte
// read before any is written; a longer text through the library's call.
// A text in a field or in the room behind its entry is moved for nearly
// every line a reader takes, and a call costs more than such a text:
// always inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Moves `length` characters, from PIECE to 2 * PIECE of them, as two
// pieces of PIECE bytes: the first ones and the last ones.
template <std::size_t PIECE>
void move_in_two_pieces(char* to, const char* from, std::size_t length) {
    char head[PIECE];
    char tail[PIECE];
    std::memcpy(head, from, PIECE);
    std::memcpy(tail, from + length - PIECE, PIECE);
    std::memcpy(to, head, PIECE);
    std::memcpy(to + length - PIECE, tail, PIECE);
}

// Moves the `length` characters at `from` to `to`, as memmove does: the two
// may overlap. `length` is at most MOST: a field's longest text in place
// leaves out the pieces larger than the field.
template <std::size_t MOST = SIZE_MAX>
[[gnu::always_inline]] inline void move_chars(char* to, const char* from, std::size_t length) {
    if constexpr (MOST > 32) {
        if (length > 32) {
            std::memmove(to, from, length);
            return;
        }
    }
    if constexpr (MOST >= 16) {
        if (length >= 16) {
            move_in_two_pieces<16>(to, from, length);
            return;
        }
    }
    if constexpr (MOST >= 8) {
        if (length >= 8) {
            move_in_two_pieces<8>(to, from, length);
            return;
        }
    }
    if constexpr (MOST >= 4) {
        if (length >= 4) {
            move_in_two_pieces<4>(to, from, length);
            return;
        }
    }
    if (length >= 2) {
        move_in_two_pieces<2>(to, from, length);
    } else if (length == 1) {
        *to = *from;
    }
}
