// The terminal's modes while the editor owns it, and giving the terminal
// back: the modes it had before the editor took it, the text that leaves
// the editor's screen, and the messages held back meanwhile, on every way
// out, an ending signal included.
#pragma once

#include <string>

namespace intuition {

// Keeps the modes of the terminal on `input`, to give them back. Call it
// before the editor takes the terminal.
void keep_terminal_modes(int input);

// What turns on the modes the editor asks of the terminal, and what turns
// them off again: the keypad sends its keys in keypad mode (the
// description's smkx and rmkx), Alt comes as an Escape before the key, a
// click is reported in the SGR form, a paste comes marked as one (so that
// it is text and never keys). Call them once the terminal's description
// is set up.
std::string modes_on_text();
std::string modes_off_text();

// Keeps the text that leaves the editor's screen on `output`, and from now
// on, when a signal ends the editor, gives the terminal its modes back,
// writes that text and then the messages held. Call it once the terminal's
// description is set up, after keep_terminal_modes.
void give_terminal_back_on_ending(int output);

}  // namespace intuition
