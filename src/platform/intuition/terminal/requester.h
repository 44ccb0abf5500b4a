// The message box that EasyRequest shows over a window of the terminal: a
// title, the text wrapped to the box, and a row of buttons, one of which is
// chosen for Return.
#pragma once

#include <string>
#include <vector>

#include "platform/intuition/terminal/canvas.h"
#include "platform/intuition/terminal/keys.h"

namespace intuition {

struct Requester {
    std::string title;
    std::string body;
    std::vector<std::string> buttons;  // as given, "_" before a button's key
    int answer_id = 0;
    int chosen = 0;  // the button that Return presses

    // A requester with the buttons of `buttons` ("_Yes|_No"), the last chosen.
    Requester(std::string title, std::string body, const char* buttons, int answer_id);
    Requester() = default;

    // The box inside a window of `frame`'s size, in the window's columns.
    Rect box(const Rect& frame) const;
    void draw(Canvas& canvas, const Rect& frame, bool active) const;
    // Puts (x, y) of the window on the first letter of the chosen button's
    // label, where the terminal's cursor stands.
    bool cursor(const Rect& frame, int* x, int* y) const;
    // The button at (x, y) of the window, or -1.
    int button_at(const Rect& frame, int x, int y) const;
    // The button that `key` presses (Return and Space the chosen one,
    // Escape the last, a button's letter its button), or -1; the arrows
    // and Tab move the choice.
    int take_key(KeyPress key);
    // The button whose key is `letter`, in any case, or -1.
    int button_of_letter(char letter) const;
};

// `text` cut into lines of at most `width` bytes: at its newlines, and at
// the last space that fits, or inside a word longer than a line.
std::vector<std::string> wrap_text(const std::string& text, int width);

}  // namespace intuition
