// What the tests of the terminal backend need beyond the toolkit's test
// port: the terminal itself.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/testing.h"

namespace intuition {

// Takes the screen from these files instead of standard input and output
// (none: those again), before LockPubScreen.
void use_terminal(std::FILE* input, std::FILE* output);
// One key as the terminal gives it.
void send_key(KeyPress key);
// A letter or a digit with Alt held, as the decoder makes of Escape and it.
void send_alt_key(KeyPress key);
// A click of the mouse's first button at column x of line y.
void send_click(int x, int y);
// The terminal changed to `columns` by `lines`.
void resize_screen(int columns, int lines);
// Draws the screen; whether the cursor shows, and where (column, line).
bool screen_cursor(int* x, int* y);
// Draws the screen and returns its lines as UTF-8, trailing blanks cut.
std::vector<std::string> screen_lines();
// The window that has the keyboard, or none.
Object* active_window_object();

}  // namespace intuition
