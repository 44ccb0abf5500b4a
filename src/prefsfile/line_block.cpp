#include "prefsfile/line_block.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

bool needs_escape(char c) { return c == '\'' || c == '\\'; }

constexpr std::uint64_t EVERY_BYTE_ONE = 0x0101010101010101;
constexpr std::uint64_t EVERY_BYTE_HIGH = 0x8080808080808080;

// Whether one of the eight bytes of `word` is `c`.
bool word_holds(std::uint64_t word, unsigned char c) {
    std::uint64_t differences = word ^ (EVERY_BYTE_ONE * c);
    return ((differences - EVERY_BYTE_ONE) & ~differences & EVERY_BYTE_HIGH) != 0;
}

// Whether `word` holds a byte that a quoted value cannot take as it is: a
// "'" or a "\", or a newline, which ends a line.
bool word_needs_care(std::uint64_t word) {
    return word_holds(word, '\'') || word_holds(word, '\\') || word_holds(word, '\n');
}

// The `length` characters at `chars`, one to two pieces' worth, as their
// first piece and, above it, their last, which may overlap the first.
template <class Piece>
std::uint64_t two_pieces(const char* chars, std::size_t length) {
    Piece first;
    Piece last;
    std::memcpy(&first, chars, sizeof first);
    std::memcpy(&last, chars + length - sizeof last, sizeof last);
    return first | static_cast<std::uint64_t>(last) << (8 * sizeof(Piece));
}

// The `length` characters at `chars`, fewer than eight, in one word: read
// as two pieces that may overlap, so that some may be there twice; the rest
// of the word is zero.
std::uint64_t short_word(const char* chars, std::size_t length) {
    if (length >= 4) {
        return two_pieces<std::uint32_t>(chars, length);
    }
    if (length >= 2) {
        return two_pieces<std::uint16_t>(chars, length);
    }
    return length == 1 ? static_cast<unsigned char>(chars[0]) : 0;
}

// Whether the `length` characters at `chars` hold a "'", a "\" or a
// newline, looked at eight at a time; the last eight of a longer text may
// overlap those before them.
bool needs_care(const char* chars, std::size_t length) {
    if (length < sizeof(std::uint64_t)) {
        return word_needs_care(short_word(chars, length));
    }
    std::uint64_t word;
    for (std::size_t at = 0; at + sizeof word < length; at += sizeof word) {
        std::memcpy(&word, chars + at, sizeof word);
        if (word_needs_care(word)) {
            return true;
        }
    }
    std::memcpy(&word, chars + length - sizeof word, sizeof word);
    return word_needs_care(word);
}

// Copies the `length` characters at `chars` to `out` with a backslash in
// front of each "'" and "\"; returns the end of the copy.
char* copy_escaped(char* out, const char* chars, std::size_t length) {
    for (const char* c = chars; c != chars + length; ++c) {
        if (needs_escape(*c)) {
            *out++ = '\\';
        }
        *out++ = *c;
    }
    return out;
}

}  // namespace

void LineBlock::in_pieces(std::string_view text) {
    while (!text.empty()) {
        room_for(std::min(text.size(), SIZE));
        std::size_t piece = std::min(text.size(), SIZE - used_);
        std::memcpy(chars_ + used_, text.data(), piece);
        note_lines(used_, used_ + piece);
        used_ += piece;
        text.remove_prefix(piece);
    }
}

void LineBlock::note_lines(std::size_t begin, std::size_t end) {
    for (const void* newline;
         (newline = std::memchr(chars_ + begin, '\n', end - begin)) != nullptr;) {
        begin = static_cast<std::size_t>(static_cast<const char*>(newline) - chars_) + 1;
        line_ended_at(begin);
    }
}

void LineBlock::quoted(const char* value) {
    std::size_t length = std::strlen(value);
    room_for(2 * length + 2);  // every character escaped, and the quotes
    char* out = chars_ + used_;
    *out++ = '\'';
    if (needs_care(value, length)) {
        char* copy = out;
        out = copy_escaped(out, value, length);
        note_lines(static_cast<std::size_t>(copy - chars_), static_cast<std::size_t>(out - chars_));
    } else {
        std::memcpy(out, value, length);
        out += length;
    }
    *out++ = '\'';
    used_ = static_cast<std::size_t>(out - chars_);
}

void LineBlock::number_in_full(long number) {
    constexpr std::size_t longest = 20;  // a sign and 19 digits
    room_for(longest);
    used_ = static_cast<std::size_t>(
        std::to_chars(chars_ + used_, chars_ + used_ + longest, number).ptr - chars_);
}

void LineBlock::flush() {
    if (file_ != nullptr && used_ > 0) {
        dos::Write(file_, chars_, used_);
    }
    line_before_ += used_ - line_start_;
    line_start_ = 0;
    used_ = 0;
}
