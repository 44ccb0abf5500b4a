// A text field of fixed capacity: at most `N` - 1 characters and a
// terminating zero. Whatever does not fit is cut off.
//
// The capacity is a limit, not a size: a text takes room for what it holds.
// A field no larger than a text block keeps its characters in place; a
// longer one keeps them in a text block, in place while they are few, else
// in a block of the model's memory that the entry gives back with `release`
// (or which goes with every other block of the model at exit), or in a room
// behind the entry made with it. Setting such a text may move its
// characters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "model/move_chars.h"
#include "model/text_block.h"

// The characters of a short text field, in place.
template <std::size_t N>
class TextInPlace {
public:
    TextInPlace() { chars_[0] = '\0'; }

    // Holds the `length` characters at `chars` (`length` below N); never fails.
    bool assign(const char* chars, std::size_t length) {
        move_chars<N - 1>(chars_, chars, length);
        chars_[length] = '\0';
        return true;
    }
    // A short text takes no room behind its entry: it is held in place.
    static std::size_t room_for(std::size_t) { return 0; }
    void place(char*, const char* chars, std::size_t length) { assign(chars, length); }
    // Leaves the empty text.
    void release() { chars_[0] = '\0'; }
    // Trades texts with `other`.
    void swap(TextInPlace& other) { std::swap(chars_, other.chars_); }

    const char* c_str() const { return chars_; }
    char* data() { return chars_; }

private:
    char chars_[N];
};

template <std::size_t N, std::size_t FIELD>
using TextStorage = std::conditional_t<(N <= FIELD), TextInPlace<N>, TextBlockOf<FIELD>>;

// A text field of the capacity N whose own bytes are FIELD: 16, which hold
// up to fifteen characters, or 8 (CompactText) for a text that mostly lies
// in the room behind its entry.
template <std::size_t N, std::size_t FIELD = TextBlock::ROOM>
class Text {
public:
    static constexpr std::size_t capacity = N;
    static_assert(N >= 2 && N - 1 <= TextBlock::LONGEST_TEXT);
    using Storage = TextStorage<N, FIELD>;

    // Holds `text`, cut to N - 1 characters. Returns false when memory runs
    // out; the text is then as it was.
    bool set(std::string_view text) {
        return storage_.assign(text.data(), std::min(text.size(), N - 1));
    }

    // The bytes of a room behind an entry that holds `text`, cut to N - 1
    // characters, as `place` puts it there; 0 for a text kept in the field.
    static std::size_t room_for(std::string_view text) {
        return Storage::room_for(std::min(text.size(), N - 1));
    }

    // Holds `text`, cut to N - 1 characters, in the empty field of a new
    // entry: in the room of room_for(text) bytes at `room`, behind the
    // entry, or in the field. Never fails.
    void place(char* room, std::string_view text) {
        storage_.place(room, text.data(), std::min(text.size(), N - 1));
    }

    // Gives back the memory the text takes and leaves it empty.
    void release() { storage_.release(); }

    // Trades texts with `other`; never fails, and takes no memory.
    void swap(Text& other) { storage_.swap(other.storage_); }

    const char* c_str() const { return storage_.c_str(); }
    std::size_t length() const { return std::strlen(c_str()); }
    bool empty() const { return c_str()[0] == '\0'; }

    // Direct access for operations that rewrite the text in place; the
    // result must stay within its present length (a field kept in place:
    // within its capacity) and end with a zero.
    char* data() { return storage_.data(); }

private:
    Storage storage_;
};

template <std::size_t N>
using CompactText = Text<N, ShortTextBlock::ROOM>;

// A text made apart from its entry for its field of the type Field, for a
// change that sets several texts at once: each is made first, and only
// when every one was made do they replace the entry's (`replace`), so that
// memory running out leaves the entry as it was. What it holds when it
// goes is given back.
template <class Field>
class NewText {
public:
    NewText() = default;
    NewText(const NewText&) = delete;
    NewText& operator=(const NewText&) = delete;
    ~NewText() { text.release(); }

    // Puts the new text into `field`; the field's old text is given back
    // when this goes.
    void replace(Field* field) { field->swap(text); }

    Field text;
};

// The capacity of the text field `field` of `Entry`, terminating zero
// included: `capacity_of(&PathNode::virtual_path)`.
template <class Entry, std::size_t N, std::size_t FIELD>
constexpr std::size_t capacity_of(Text<N, FIELD> Entry::*) {
    return N;
}
