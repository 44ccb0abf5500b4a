// The two value readers of the preferences file's lines. They are read for
// every line of a file, so that their quick paths are inline; their
// messages are printed out of line.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/dos/byte_lanes.h"
#include "platform/dos/dos.h"

// The position of the first character at or after `position` that is no blank.
inline int skip_blanks(const char* line, int position) {
    while (line[position] == ' ' || line[position] == '\t') {
        ++position;
    }
    return position;
}

// Where a line lies in its file, for the messages about it.
struct LinePlace {
    const char* file_name;
    long number = 0;
};

// Print "Syntax error in '%s', line %ld\n", "Missing quote in '%s', line
// %ld\n" and "Number expected at line %ld of '%s'\n" for the line at
// `place`, in the form of the reader's messages (reader_messages.h).
void print_syntax_error(const LinePlace& place);
void print_missing_quote(const LinePlace& place);
void print_number_expected(const LinePlace& place);

// Where a quoted value goes, and what it came to: at most `limit` - 1
// characters and a terminating zero at `chars`, of which `stored` were
// kept; `cut` when the value has more in the file. A value that is read as
// it stands in the line stays there, with no zero behind it: `chars` then
// points at it.
struct QuotedValue {
    char* chars;
    std::size_t limit;
    std::size_t stored = 0;
    bool cut = false;
};

// How many characters at `text` come before the first quote, backslash,
// newline or zero, which ends each plain run of a quoted value. The line
// holds one of them at its end, and may be read up to dos::LANE_COUNT - 1
// bytes past it (dos::READ_SLACK).
inline std::size_t plain_run(const char* text) {
    static_assert(dos::LANE_COUNT - 1 <= dos::READ_SLACK);
    return dos::first_of(text, '\'', '\\', '\n', '\0');
}

// The length of the quoted value whose characters start at `text` when
// none of them is a backslash and its closing quote comes within the 2 *
// dos::LANE_COUNT bytes there, where its quotes and the line's end are looked
// for at once; else more than any value's field holds. The line may be read
// that far past its end (dos::READ_SLACK).
inline std::size_t short_plain_value(const char* text) {
    static_assert(2 * dos::LANE_COUNT <= dos::READ_SLACK);
    std::uint32_t quotes = dos::two_lanes_equal(text, '\'');
    std::uint32_t others = dos::two_lanes_equal(text, '\\', '\n', '\0');
    // The quotes before the first other end, all of them when none comes.
    std::uint32_t first_quotes = quotes & (others ^ (others - 1));
    return first_quotes != 0 ? static_cast<std::size_t>(std::countr_zero(first_quotes)) : SIZE_MAX;
}

// Reads a quoted value that starts at `position` (after blanks) of the
// line at `place` into `value`; the line ends at its newline, or at a zero
// (dos::ReadLine). A backslash takes the next character as it is.
// `value->chars` may lie in `line` at or before `position`; a value without
// a backslash that its field holds whole is left in the line as it is.
// Returns the position right after the closing quote, or -1 after printing
// "Syntax error in '%s', line %ld\n" or "Missing quote in '%s', line
// %ld\n".
inline int parse_quoted(char* line, int position, const LinePlace& place, QuotedValue* value) {
    // Most values come after one blank and are short and plain.
    if (line[position] == ' ' && line[position + 1] == '\'') {
        std::size_t whole = short_plain_value(line + position + 2);
        if (whole < value->limit) {
            value->chars = line + position + 2;
            value->stored = whole;
            return position + 2 + static_cast<int>(whole) + 1;
        }
    }
    position = skip_blanks(line, position);
    if (line[position] != '\'') {
        print_syntax_error(place);
        return -1;
    }
    ++position;
    std::size_t whole = plain_run(line + position);
    if (line[position + whole] == '\'' && whole < value->limit) {
        value->chars = line + position;
        value->stored = whole;
        return position + static_cast<int>(whole) + 1;
    }
    char* destination = value->chars;
    std::size_t room = value->limit - 1;
    std::size_t stored = 0;
    bool cut = false;
    for (;;) {
        // The characters up to the next quote, backslash or end go in one copy.
        std::size_t span = plain_run(line + position);
        std::size_t kept = std::min(span, room - stored);
        std::memmove(destination + stored, line + position, kept);
        stored += kept;
        cut = cut || kept < span;
        position += static_cast<int>(span);
        char c = line[position];
        if (c == '\\') {
            c = line[++position];
        } else if (c == '\'') {
            destination[stored] = '\0';
            value->stored = stored;
            value->cut = cut;
            return position + 1;
        }
        if (c == '\0' || c == '\n') {
            print_missing_quote(place);
            return -1;
        }
        if (stored < room) {
            destination[stored++] = c;
        } else {
            cut = true;
        }
        ++position;
    }
}

// Two quoted values as most lines write them, the first at `position` of
// `line`: a blank and a quote before each, no backslash in either, and both
// closed within dos::WINDOW_SIZE characters of the first's opening quote,
// where their quotes and the line's end are all looked for at once. The
// line may be read that far past its end (dos::READ_SLACK). Sets `first`
// and `second` to the values as they lie in the line, and returns the
// position right after the second's closing quote; returns -1, with
// nothing read, for values written any other way.
inline int parse_plain_pair(const char* line, int position, std::string_view* first,
                            std::string_view* second) {
    static_assert(dos::WINDOW_SIZE <= dos::READ_SLACK);
    if (line[position] != ' ' || line[position + 1] != '\'') {
        return -1;
    }
    const char* text = line + position + 2;
    std::uint64_t quotes = dos::window_equal(text, '\'');
    std::uint64_t others = dos::window_equal(text, '\\', '\n', '\0');
    std::uint64_t after_first = quotes & (quotes - 1);
    std::uint64_t after_second_opens = after_first & (after_first - 1);
    if (after_second_opens == 0) {
        return -1;
    }
    int first_end = std::countr_zero(quotes);
    int second_start = first_end + 3;
    int second_end = std::countr_zero(after_second_opens);
    bool plain = std::countr_zero(after_first) == first_end + 2 && text[first_end + 1] == ' ' &&
                 (others & ((std::uint64_t{1} << second_end) - 1)) == 0;
    if (!plain) {
        return -1;
    }
    *first = std::string_view(text, static_cast<std::size_t>(first_end));
    *second =
        std::string_view(text + second_start, static_cast<std::size_t>(second_end - second_start));
    return position + 2 + second_end + 1;
}

// The characters of a number written as most are: one digit after one
// blank.
constexpr int ONE_DIGIT = 2;

// Whether the number that starts at `position` of `line` is written as
// most are, ONE_DIGIT characters with no digit behind: then it is read into
// `destination` in one step.
inline bool parse_digit(const char* line, int position, std::int32_t* destination) {
    // Each character as a digit: a character that is none gives more than 9.
    if (line[position] == ' ') {
        unsigned only = static_cast<unsigned char>(line[position + 1]) - unsigned{'0'};
        if (only <= 9 && static_cast<unsigned char>(line[position + 2]) - unsigned{'0'} > 9) {
            *destination = static_cast<std::int32_t>(only);
            return true;
        }
    }
    return false;
}

// Reads a number as parse_number does, digit by digit.
inline int parse_digits(const char* line, int position, const LinePlace& place,
                        std::int32_t* destination) {
    const char* at = line + skip_blanks(line, position);
    bool negative = *at == '-';
    at += negative;
    unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit > 9) {
        print_number_expected(place);
        return -1;
    }
    std::uint32_t value = 0;
    do {
        value = value * 10u + digit;
        digit = static_cast<unsigned char>(*++at) - unsigned{'0'};
    } while (digit <= 9);
    *destination = static_cast<std::int32_t>(negative ? 0u - value : value);
    return static_cast<int>(at - line);
}

// Reads an optionally negative decimal number that starts at `position`
// (after blanks) of the line at `place`, in signed 32-bit arithmetic that
// wraps. Returns the position of the first character after the digits, or
// -1 after printing "Number expected at line %ld of '%s'\n".
inline int parse_number(const char* line, int position, const LinePlace& place,
                        std::int32_t* destination) {
    if (parse_digit(line, position, destination)) {
        return position + ONE_DIGIT;
    }
    return parse_digits(line, position, place, destination);
}
