// A text field of fixed capacity: at most `N` - 1 characters and a
// terminating zero. Whatever does not fit is cut off.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t N>
class Text {
public:
    static constexpr std::size_t capacity = N;

    Text() { chars_[0] = '\0'; }

    // Returns the length of the text as stored.
    std::size_t set(std::string_view text) {
        std::size_t length = std::min(text.size(), N - 1);
        std::memcpy(chars_, text.data(), length);
        chars_[length] = '\0';
        return length;
    }

    const char* c_str() const { return chars_; }
    std::size_t length() const { return std::strlen(chars_); }
    bool empty() const { return chars_[0] == '\0'; }

    // Direct access for operations that rewrite the text in place; the
    // result must stay within the capacity and end with a zero.
    char* data() { return chars_; }

private:
    char chars_[N];
};

// The capacity of the text field `field` of `Entry`, terminating zero
// included: `capacity_of(&PathNode::virtual_path)`.
template <class Entry, std::size_t N>
constexpr std::size_t capacity_of(Text<N> Entry::*) {
    return N;
}
