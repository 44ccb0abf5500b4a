// The public screen is the terminal: LockPubScreen takes it when standard
// input and output are terminals of a type the library can drive.
#include "platform/intuition/terminal/screen.h"
#include "platform/intuition/terminal/terminal_testing.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/panel.h>

#include "platform/dos/output.h"
#include "platform/dos/shown_name.h"
#include "platform/exec/signals.h"
#include "platform/intuition/backend.h"
#include "platform/intuition/public_screen.h"
#include "platform/intuition/terminal/described_keys.h"
#include "platform/intuition/terminal/ending.h"
#include "platform/intuition/terminal/requester.h"

namespace intuition {

namespace {

// The smallest terminal that shows every window whole.
constexpr int NEEDED_COLUMNS = 80;
constexpr int NEEDED_LINES = 24;

const char* const KEYS_LINE =
    "Tab next  F6 window  F7/F8 page  Alt/Esc+letter button  F10 close  ^C quit";
const char* const ROOM_LINE = "The terminal needs at least 80 x 24 characters";
const char* const REFUSED_LINE =
    "Left out: a character that the file's character set does not have";

SCREEN* terminal = nullptr;
std::FILE* input_file = nullptr;
std::FILE* output_file = nullptr;
std::vector<WindowObject*> stack;
bool cursor_visible = false;
bool character_refused = false;
sigset_t mask_before;
// Two masks from the moment of taking: the program's own, which give_back_screen puts back, and
// the same with SIGWINCH let through, for waiting.
sigset_t mask_waiting;

// The library's resize handler runs only while the pump waits.
void hold_resizes() {
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &mask_before);
    mask_waiting = mask_before;
    sigdelset(&mask_waiting, SIGWINCH);
}

WindowObject* stack_top() { return stack.empty() ? nullptr : stack.back(); }

bool is_terminal(std::FILE* file) { return file != nullptr && isatty(fileno(file)) == 1; }

// Whether the terminal's description tells how to put the cursor anywhere:
// a terminal that cannot is no screen to draw windows on.
bool addresses_cursor() {
    char* move = tigetstr("cup");
    // tigetstr answers null for a missing capability and -1 for a name that is not a string
    // capability.
    return move != nullptr && move != reinterpret_cast<char*>(-1);
}

void write_to_terminal(const char* bytes) {
    std::FILE* output = output_file != nullptr ? output_file : stdout;
    std::fputs(bytes, output);
    std::fflush(output);
}

// What to use where the terminal editor finds no terminal to draw in.
const char* const USE_INSTEAD =
    "; run quillmarsh-prefs-tui in a terminal, or quillmarsh-prefs on a display";

// Says that the terminal type `type` cannot be drawn in, and returns false.
bool unusable_type(const char* type, const char* why) {
    set_pubscreen_failure("The terminal type '" + dos::shown_name(type) + "' " + why +
                          "; set TERM to the terminal's own, or use quillmarsh-prefs on a display");
    return false;
}

bool open_terminal(const char* type, std::FILE* output, std::FILE* input) {
    std::fflush(output);
    terminal = newterm(type, output, input);
    if (terminal == nullptr) {
        return unusable_type(type, "is unknown");
    }
    if (!addresses_cursor()) {
        endwin();
        delscreen(terminal);
        terminal = nullptr;
        return unusable_type(type, "cannot move the cursor");
    }
    return true;
}

// Whether standard input and output are a terminal of a type that is
// named; else says why for pubscreen_failure.
bool terminal_there(std::FILE* input, std::FILE* output, const char* type) {
    const char* missing = !is_terminal(input)                  ? "Standard input is not a terminal"
                          : !is_terminal(output)               ? "Standard output is not a terminal"
                          : type == nullptr || type[0] == '\0' ? "No terminal type is set (TERM)"
                                                               : nullptr;
    if (missing != nullptr) {
        set_pubscreen_failure(std::string(missing) + USE_INSTEAD);
    }
    return missing == nullptr;
}

bool take_terminal() {
    std::FILE* input = input_file != nullptr ? input_file : stdin;
    std::FILE* output = output_file != nullptr ? output_file : stdout;
    const char* type = std::getenv("TERM");
    if (!terminal_there(input, output, type)) {
        return false;
    }
    std::setlocale(LC_CTYPE, "");
    Encoding encoding =
        std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? Encoding::UTF8 : Encoding::BYTES;
    keep_terminal_modes(fileno(input));
    if (!open_terminal(type, output, input)) {
        return false;
    }
    give_terminal_back_on_ending(fileno(output));
    set_wide_characters(encoding == Encoding::UTF8);
    start_input(encoding, described_keys());
    hold_resizes();
    raw();
    noecho();
    nonl();
    // The screen is drawn whole, however fast keys come.
    typeahead(-1);
    mousemask(BUTTON1_PRESSED, nullptr);
    mouseinterval(0);
    write_to_terminal(modes_on_text().c_str());
    dos::hold_output();
    on_intuition_closed(give_back_screen);
    exec::set_event_pump(pump_events);
    return true;
}

bool too_small() { return getmaxx(stdscr) < NEEDED_COLUMNS || getmaxy(stdscr) < NEEDED_LINES; }

// The help line at the foot of the screen: the keys, or what was left out
// of a field; on a terminal too small, the room it needs, wrapped as a
// box's text is.
std::vector<std::string> help_lines() {
    if (too_small()) {
        return wrap_text(ROOM_LINE, std::max(getmaxx(stdscr), 1));
    }
    return {character_refused ? REFUSED_LINE : KEYS_LINE};
}

void draw_help_lines() {
    int width = getmaxx(stdscr);
    std::vector<std::string> lines = help_lines();
    unsigned style = too_small() ? REVERSE | BOLD : character_refused ? BOLD : PLAIN;
    int top = getmaxy(stdscr) - static_cast<int>(lines.size());
    Canvas canvas(stdscr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int line = top + static_cast<int>(i);
        wmove(stdscr, line, 0);
        wclrtoeol(stdscr);
        canvas.text(0, line, lines[i], style, width);
    }
}

// The cursor stands where the active window says, or is hidden.
void place_cursor() {
    WindowObject* active = active_window();
    int x = 0;
    int y = 0;
    cursor_visible = active != nullptr && active->cursor(&x, &y);
    curs_set(cursor_visible ? 1 : 0);
    if (cursor_visible) {
        // Erasing and drawing move the window's own cursor, so this has to follow the drawing of
        // the windows.
        wmove(panel_window(active->panel_), y, x);
    }
}

void make_panel(WindowObject* window) {
    int lines = std::max(getmaxy(stdscr) - static_cast<int>(help_lines().size()), 1);
    window->place_on_screen(getmaxx(stdscr), lines);
    WINDOW* made =
        newwin(window->frame.height, window->frame.width, window->frame.y, window->frame.x);
    if (window->panel_ == nullptr) {
        window->panel_ = new_panel(made);
        return;
    }
    WINDOW* old = panel_window(window->panel_);
    replace_panel(window->panel_, made);
    delwin(old);
}

// The window that stops being the active one ends the edit in its field.
void change_active(WindowObject* next) {
    // Takes the top of the stack for the window that loses the keyboard, so callers must call this
    // before they reorder the stack.
    WindowObject* active = stack_top();
    if (active != nullptr && active != next) {
        active->end_focused_edit();
    }
}

}  // namespace

// Standard output is the screen: what the program prints is held until the
// terminal is given back.
bool screen_takes_output() { return true; }

Screen* LockPubScreen() {
    // The terminal is taken by the first successful lock; later ones find it taken and get the
    // same public screen.
    if (!screen_may_be_locked() || (terminal == nullptr && !take_terminal())) {
        return nullptr;
    }
    return public_screen();
}

bool screen_taken() { return terminal != nullptr; }

bool cursor_shown() { return cursor_visible; }

void refuse_character() {
    if (!character_refused && terminal != nullptr) {
        beep();
    }
    character_refused = true;
}

void forget_refusal() { character_refused = false; }

void use_terminal(std::FILE* input, std::FILE* output) {
    input_file = input;
    output_file = output;
}

void give_back_screen() {
    if (terminal == nullptr) {
        return;
    }
    for (WindowObject* window : stack) {
        WINDOW* drawn = panel_window(window->panel_);
        del_panel(window->panel_);
        delwin(drawn);
        window->panel_ = nullptr;
    }
    stack.clear();
    // A terminal without a screen of its own for full-screen programs keeps
    // what they drew: the editor's windows go at least.
    char* restore = tigetstr("rmcup");
    if (restore == nullptr || restore == reinterpret_cast<char*>(-1)) {
        wclear(stdscr);
        wrefresh(stdscr);
    }
    endwin();
    write_to_terminal(modes_off_text().c_str());
    delscreen(terminal);
    terminal = nullptr;
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
    dos::release_output();
}

void window_opened(WindowObject* window) {
    change_active(window);
    // Only a window opened while no other is open fills the screen, so this is asked before the
    // push.
    window->fills_screen = stack.empty();
    stack.push_back(window);
    if (terminal != nullptr) {
        make_panel(window);
    }
}

void window_closed(WindowObject* window) {
    // Does nothing for a window that give_back_screen has already taken off the stack.
    std::erase(stack, window);
    if (window->panel_ != nullptr) {
        WINDOW* drawn = panel_window(window->panel_);
        del_panel(window->panel_);
        delwin(drawn);
        window->panel_ = nullptr;
    }
}

void raise_window(WindowObject* window) {
    auto at = std::find(stack.begin(), stack.end(), window);
    // A window that is not open, or is already on top, changes nothing, so its edit goes on.
    if (at == stack.end() || window == active_window()) {
        return;
    }
    change_active(window);
    stack.erase(at);
    stack.push_back(window);
    if (window->panel_ != nullptr) {
        top_panel(window->panel_);
    }
}

void lower_window(WindowObject* window) {
    if (stack.size() < 2 || window != active_window()) {
        return;
    }
    // The window below the top becomes active: with A, B, C from the bottom up, lowering C gives
    // C, A, B, and B has the keyboard.
    change_active(stack[stack.size() - 2]);
    stack.pop_back();
    stack.insert(stack.begin(), window);
    if (window->panel_ != nullptr) {
        bottom_panel(window->panel_);
    }
}

const sigset_t& resize_unblocked() { return mask_waiting; }

int terminal_input_fd() { return fileno(input_file != nullptr ? input_file : stdin); }

WindowObject* active_window() { return stack.empty() ? nullptr : stack.back(); }

const std::vector<WindowObject*>& window_stack() { return stack; }

void screen_resized() {
    if (terminal == nullptr) {
        return;
    }
    for (WindowObject* window : stack) {
        make_panel(window);
    }
    for (WindowObject* window : stack) {
        // Raising each from the bottom up leaves the panels in the order of the stack.
        top_panel(window->panel_);
    }
    // Makes the next update repaint the whole terminal, whose contents after a resize are unknown.
    wclear(stdscr);
}

void follow_terminal_size() {
    winsize size = {};
    // A failed call or a size of zero, which a terminal gives when it does not know its size,
    // keeps the present layout.
    if (terminal == nullptr || ioctl(terminal_input_fd(), TIOCGWINSZ, &size) != 0 ||
        size.ws_row == 0 || size.ws_col == 0) {
        return;
    }
    if (size.ws_row != getmaxy(stdscr) || size.ws_col != getmaxx(stdscr)) {
        // Curses has to know the new size first, because make_panel lays the windows out from the
        // size of stdscr.
        resize_term(size.ws_row, size.ws_col);
        screen_resized();
    }
}

void render() {
    if (terminal == nullptr) {
        return;
    }
    draw_help_lines();
    for (WindowObject* window : stack) {
        window->settle_view();
        WINDOW* drawn = panel_window(window->panel_);
        werase(drawn);
        Canvas canvas(drawn);
        window->draw_window(canvas, window == active_window());
    }
    place_cursor();
    update_panels();
    doupdate();
}

}  // namespace intuition
