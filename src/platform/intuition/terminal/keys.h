// The keys that the terminal backend tells apart. A character key is its
// code point; the others lie above every code point.
#pragma once

#include <cassert>

namespace intuition {

// The first key above every code point.
inline constexpr char32_t KEY_BASE = 0x110000;

// The keys the editor answers: the control characters it reads, by their
// code points, and the keys that are no character, above every code point.
enum class Key : char32_t {
    CTRL_C = 3,
    TAB = 9,
    CTRL_L = 12,
    RETURN = 13,
    ESCAPE = 27,
    LEFT = KEY_BASE,
    RIGHT,
    UP,
    DOWN,
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    BACKSPACE,
    DELETE,
    BACK_TAB,
    NEXT_WINDOW,      // F6
    PREVIOUS_WINDOW,  // Shift+F6
    PREVIOUS_PAGE,    // F7
    NEXT_PAGE,        // F8
    CLOSE_WINDOW,     // F10
};

// One key as the person pressed it: a character typed (by its code point)
// or a Key. A Key of a control character is that character: Key::TAB and
// the character 9 are the same key press.
class KeyPress {
public:
    constexpr KeyPress(Key key) : code_(static_cast<char32_t>(key)) {}
    // The character of `code_point`, which lies below KEY_BASE (stopped
    // where assertions are on).
    constexpr KeyPress(char32_t code_point) : code_(code_point) { assert(code_point < KEY_BASE); }

    // Whether it is a character, control characters included.
    constexpr bool is_character() const { return code_ < KEY_BASE; }
    // The character's code point; 0 for a key that is no character.
    constexpr char32_t character() const { return is_character() ? code_ : 0; }
    // Whether it is a letter or a digit of ASCII, as a shortcut's key is.
    constexpr bool is_ascii_letter_or_digit() const {
        return (code_ >= '0' && code_ <= '9') || (code_ >= 'a' && code_ <= 'z') ||
               (code_ >= 'A' && code_ <= 'Z');
    }

    constexpr bool operator==(const KeyPress&) const = default;

private:
    char32_t code_;
};

}  // namespace intuition
