// Giving the terminal back when a signal ends the editor: the modes it had
// before the editor took it, the text that leaves the editor's screen, and
// the messages held back meanwhile.
#pragma once

namespace intuition {

// A paste comes marked as one while the editor owns the terminal, so that
// it is text and never keys.
inline constexpr char PASTE_ON[] = "\x1b[?2004h";
inline constexpr char PASTE_OFF[] = "\x1b[?2004l";

// Keeps the modes of the terminal on `input`, to give them back. Call it
// before the editor takes the terminal.
void keep_terminal_modes(int input);

// Keeps the text that leaves the editor's screen on `output`, and from now
// on, when a signal ends the editor, gives the terminal its modes back,
// writes that text and then the messages held. Call it once the terminal's
// description is set up, after keep_terminal_modes.
void give_terminal_back_on_ending(int output);

}  // namespace intuition
