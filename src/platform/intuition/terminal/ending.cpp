#include "platform/intuition/terminal/ending.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos/output.h"
#include "platform/exec/signals.h"

namespace intuition {

namespace {

int terminal_input = -1;
int terminal_output = -1;
termios modes_before;
// The terminal's texts that end the editor's use of it: the cursor shown,
// the editor's modes and the mouse back to normal, the screen of before.
char leave_text[256] = "";

// The modes that xterm and most terminals take by number, on and off.
constexpr struct {
    const char* on;
    const char* off;
} numbered_modes[] = {
    {"\033[?1036h", "\033[?1036l"},  // Alt sends an Escape before the key
    {"\033[?1006h", "\033[?1006l"},  // a click is reported in the SGR form
    {"\033[?2004h", "\033[?2004l"},  // a paste comes marked
};

// The terminal's text of `capability`, or none.
std::string capability_text(const char* capability) {
    char* text = tigetstr(capability);
    return text == nullptr || text == reinterpret_cast<char*>(-1) ? "" : text;
}

// Appends `text`, when it fits.
void add_leave_text(const std::string& text) {
    if (std::strlen(leave_text) + text.size() < sizeof leave_text) {
        std::strcat(leave_text, text.c_str());
    }
}

void give_back() {
    tcsetattr(terminal_input, TCSANOW, &modes_before);
    ssize_t ignored = write(terminal_output, leave_text, std::strlen(leave_text));
    (void)ignored;
    dos::write_held_output();
}

}  // namespace

std::string modes_on_text() {
    std::string text = capability_text("smkx");
    for (const auto& mode : numbered_modes) {
        text += mode.on;
    }
    return text;
}

std::string modes_off_text() {
    std::string text = capability_text("rmkx");
    for (const auto& mode : numbered_modes) {
        text += mode.off;
    }
    return text;
}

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
    add_leave_text(capability_text("cnorm"));
    add_leave_text(modes_off_text());
    // The mouse's report, which ncurses turns on with xterm's own sequence.
    add_leave_text("\033[?1000l");
    add_leave_text(capability_text("rmcup"));
    exec::run_on_ending_signal(give_back);
}

}  // namespace intuition
