// The terminal while the toolkit owns it: the open windows in their
// stacking order (the top one is active), drawing, and input.
#pragma once

#include <signal.h>

#include <cstdio>

#include "platform/intuition/terminal/key_decoder.h"
#include "platform/intuition/terminal/window_object.h"

namespace intuition {

// Whether LockPubScreen has taken the terminal.
bool screen_taken();
// Whether the last drawing left the cursor shown.
bool cursor_shown();
// Gives the terminal back as it was (mode, cursor, screen contents) and
// writes out the messages held back meanwhile. Nothing when not taken.
void give_back_screen();

void window_opened(WindowObject* window);
void window_closed(WindowObject* window);
// Brings an open window to the top: it becomes the active one.
void raise_window(WindowObject* window);
// Sends the active window to the bottom: the one under it becomes active.
void lower_window(WindowObject* window);
WindowObject* active_window();
// The open windows from the bottom up.
const std::vector<WindowObject*>& window_stack();

// Draws every open window and brings the terminal up to date.
void render();
// Handles one key or click as the person gave it: take_key reads Ctrl-C,
// take_alt_key a letter or a digit with Alt (a button's shortcut);
// handle_key the keys of the windows.
void take_key(KeyPress key);
void take_alt_key(KeyPress key);
void handle_key(KeyPress key);
void handle_click(int x, int y);
// A paste, as its code points: text for the focused control, if it takes
// text; nothing moves the focus or presses a button.
void take_paste(const std::vector<char32_t>& text);
// A character typed or pasted that has no byte in the file's character
// set: the terminal beeps (once for a paste) and the help line says that
// it was left out, until the next key, click or paste.
void refuse_character();
// The next key, click or paste is taken: the help line is itself again.
void forget_refusal();
// The terminal is taken: what it sends is read from now on in `encoding`,
// with the key strings of its description.
void start_input(Encoding encoding, std::vector<DescribedKey> described);
// Alt+letter in `window`: presses the button with that shortcut letter.
void press_shortcut_in(WindowObject* window, char letter);
// The descriptor that the terminal's keys come from.
int terminal_input_fd();
// The signal mask to wait with: the program's, with SIGWINCH (which the
// screen blocks while it is taken) let through.
const sigset_t& resize_unblocked();
// The event pump that exec's Wait runs: blocks until the terminal has input
// or `wake` can be read (the break), never polling, and handles the input.
void pump_events(int wake);
// Lays the windows out again for the terminal's size.
void screen_resized();
// Takes the terminal's size when it has changed, and lays the windows out
// for it.
void follow_terminal_size();

}  // namespace intuition
