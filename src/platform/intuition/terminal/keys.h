// The keys that the terminal backend tells apart. A character key is its
// code point; the others lie above every code point.
#pragma once

namespace intuition {

// The first key above every code point.
inline constexpr int KEY_BASE = 0x110000;

enum Key : int {
    KEY_CTRL_C = 3,
    KEY_TAB = 9,
    KEY_CTRL_L = 12,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_LEFT_ARROW = KEY_BASE,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_HOME_KEY,
    KEY_END_KEY,
    KEY_PAGE_UP,
    KEY_PAGE_DOWN,
    KEY_BACKSPACE_KEY,
    KEY_DELETE_KEY,
    KEY_BACK_TAB,
    KEY_NEXT_WINDOW,      // F6
    KEY_PREVIOUS_WINDOW,  // Shift+F6
    KEY_PREVIOUS_PAGE,    // F7
    KEY_NEXT_PAGE,        // F8
    KEY_CLOSE_WINDOW,     // F10
};

}  // namespace intuition
