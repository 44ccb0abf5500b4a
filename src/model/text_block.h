// The characters of a long text field, sized to what it holds: a short text
// stays in place, in the field itself; a longer one lies in a block of the
// model's memory that starts with its own size, or in a room of the same
// form behind its entry, made with the entry (`place`), which the entry
// gives back with itself.
//
// A field takes ROOM bytes, 16 or 8: 16 keep texts of up to fifteen
// characters in place, 8 up to seven, for the fields whose texts are
// mostly longer and lie in their entry's room.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/move_chars.h"
#include "platform/exec/pool.h"

// What the fields of every size share.
struct TextBlockBase {
    // The block's size, kept in front of its characters.
    using Size = std::uint16_t;
    // The largest block, and the longest text it holds behind its size and
    // before its terminating zero.
    static constexpr std::size_t LARGEST_BLOCK = 4096;
    static constexpr std::size_t LONGEST_TEXT = LARGEST_BLOCK - sizeof(Size) - 1;

    // The bytes of the block, or of the room behind an entry, that holds a
    // text of `length` characters, its size and its zero.
    static constexpr std::size_t block_for(std::size_t length) {
        constexpr std::size_t grain = exec::Pool::GRAIN;
        return (sizeof(Size) + length + 1 + grain - 1) / grain * grain;
    }
};

template <std::size_t FIELD>
class TextBlockOf : public TextBlockBase {
public:
    static_assert(FIELD == 8 || FIELD == 16, "a field holds an address and its last byte");
    // The field's own bytes, and the longest text they hold with its zero.
    static constexpr std::size_t ROOM = FIELD;
    static constexpr std::size_t LONGEST_IN_PLACE = ROOM - 1;

    TextBlockOf() { std::memset(bytes_, 0, sizeof bytes_); }
    // A text is released by its entry, never copied.
    TextBlockOf(const TextBlockOf&) = delete;
    TextBlockOf& operator=(const TextBlockOf&) = delete;

    // Holds the `length` characters at `chars` and a zero behind them: in
    // place up to LONGEST_IN_PLACE characters, else in a block of at most
    // LARGEST_BLOCK bytes. A text that fits the block or room held takes no
    // new block; a longer one takes a block of its length rounded up to the
    // pool's grain, and the old block is given back. Returns false when
    // memory runs out: the text is then as it was.
    bool assign(const char* chars, std::size_t length) {
        // Inline for the most common case: a short text where a short one was.
        if (length <= LONGEST_IN_PLACE && !elsewhere()) {
            move_chars<LONGEST_IN_PLACE>(bytes_, chars, length);
            // Its zero through memset: GCC 12 warns of `bytes_[length]` in a
            // field of eight bytes as if it were one of sixteen.
            std::memset(bytes_ + length, 0, 1);
            return true;
        }
        return assign_elsewhere(chars, length);
    }

    // The bytes of the room behind an entry that holds a text of `length`
    // characters; 0 for a text kept in place.
    static std::size_t room_for(std::size_t length) {
        return length <= LONGEST_IN_PLACE ? 0 : block_for(length);
    }

    // Holds the `length` characters at `chars`, in the empty field of a new
    // entry, in the room of room_for(length) bytes at `room`, behind the
    // entry, or in place when they fit. Never fails. A longer text set later
    // moves to a block of its own; the room stays with the entry. Inline: a
    // reader places a text or two for most lines of its file.
    void place(char* room, const char* chars, std::size_t length) {
        assert(!elsewhere());
        if (length <= LONGEST_IN_PLACE) {
            move_chars<LONGEST_IN_PLACE>(bytes_, chars, length);
            std::memset(bytes_ + length, 0, 1);
        } else {
            hold(room, static_cast<Size>(block_for(length)), chars, length, IN_ENTRY);
        }
    }

    // Gives back the block, if any, and leaves the empty text.
    void release();

    // Trades texts with `other`; never fails, and takes no memory.
    void swap(TextBlockOf& other) { std::swap(bytes_, other.bytes_); }

    const char* c_str() const { return elsewhere() ? block_chars() : bytes_; }
    char* data() { return elsewhere() ? block_chars() : bytes_; }

private:
    // The last byte tells where the characters are: zero in place (it is
    // then the zero of a text of LONGEST_IN_PLACE characters), IN_BLOCK in
    // a block whose characters' address the first bytes hold, IN_ENTRY
    // likewise in a room behind the entry. An address of the program's
    // memory leaves its last byte zero, so a field of eight bytes keeps
    // the mark there.
    static constexpr char IN_BLOCK = 1;
    static constexpr char IN_ENTRY = 2;

    bool in_block() const { return bytes_[ROOM - 1] == IN_BLOCK; }
    bool elsewhere() const { return bytes_[ROOM - 1] != '\0'; }
    char* block_chars() const;
    // The size of the block or room held; 0 for a text in place.
    std::size_t block_size() const;
    // assign for a text that leaves its block, or goes to one.
    bool assign_elsewhere(const char* chars, std::size_t length);
    // Copies a text of at most LONGEST_IN_PLACE characters into place and
    // gives back the block, if any, that held the text.
    void leave_block(const char* chars, std::size_t length);
    // Copies the text into the block or room held, or into a new block when
    // it is too small; false when memory runs out.
    bool assign_in_block(const char* chars, std::size_t length);
    // Writes the size, the characters and a zero into the block or room at
    // `block`, and holds them there, as `where` says.
    void hold(char* block, Size size, const char* chars, std::size_t length, char where);
    // Frees the block, if any; the characters then point nowhere valid.
    // A room behind the entry is left to the entry.
    void give_back_block();

    char bytes_[ROOM];
};

using TextBlock = TextBlockOf<16>;
using ShortTextBlock = TextBlockOf<8>;

// Inline: a reader places a text behind most entries it makes.
template <std::size_t FIELD>
inline void TextBlockOf<FIELD>::hold(char* block, Size size, const char* chars, std::size_t length,
                                     char where) {
    std::memcpy(block, &size, sizeof size);
    char* target = block + sizeof size;
    move_chars(target, chars, length);
    target[length] = '\0';
    auto address = reinterpret_cast<std::uintptr_t>(target);
    constexpr int mark_shift = 8 * (sizeof address - 1);
    assert(address >> mark_shift == 0);
    if constexpr (ROOM == sizeof address) {
        // The address and the mark in one store.
        address |= std::uintptr_t{static_cast<unsigned char>(where)} << mark_shift;
        std::memcpy(bytes_, &address, sizeof address);
    } else {
        std::memcpy(bytes_, &address, sizeof address);
        bytes_[ROOM - 1] = where;
    }
}

extern template class TextBlockOf<8>;
extern template class TextBlockOf<16>;
