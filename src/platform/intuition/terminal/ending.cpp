#include "platform/intuition/terminal/ending.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos/output.h"
#include "platform/exec/signals.h"

namespace intuition {

namespace {

int terminal_input = -1;
int terminal_output = -1;
termios modes_before;
// The terminal's texts that end the editor's use of it: the cursor shown,
// the keypad, the mouse and pastes back to normal, the screen of before.
char leave_text[256] = "";

// Appends the terminal's text of `capability`, when it has one that fits.
void add_capability(const char* capability) {
    char* text = tigetstr(capability);
    if (text == nullptr || text == reinterpret_cast<char*>(-1) ||
        std::strlen(leave_text) + std::strlen(text) >= sizeof leave_text) {
        return;
    }
    std::strcat(leave_text, text);
}

void give_back() {
    tcsetattr(terminal_input, TCSANOW, &modes_before);
    ssize_t ignored = write(terminal_output, leave_text, std::strlen(leave_text));
    (void)ignored;
    dos::write_held_output();
}

}  // namespace

void keep_terminal_modes(int input) {
    if (terminal_input < 0 && tcgetattr(input, &modes_before) == 0) {
        terminal_input = input;
    }
}

void give_terminal_back_on_ending(int output) {
    if (terminal_input < 0 || terminal_output >= 0) {
        return;
    }
    terminal_output = output;
    add_capability("cnorm");
    add_capability("rmkx");
    add_capability("rmcup");
    // The mouse's report, which ncurses turns on with xterm's own sequence.
    std::strcat(leave_text, "\033[?1000l");
    std::strcat(leave_text, PASTE_OFF);
    exec::run_on_ending_signal(give_back);
}

}  // namespace intuition
