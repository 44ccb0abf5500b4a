// Keys and clicks, in the order the person gave them, to the active window.
#include <poll.h>
#include <signal.h>

#include <cctype>
#include <cerrno>

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

#include "platform/exec/signals.h"
#include "platform/intuition/terminal/gadgets.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/layout.h"
#include "platform/intuition/terminal/screen.h"

namespace intuition {

namespace {

// Escape was pressed: the next letter is a button's shortcut.
bool escape_pending = false;
// Ctrl-C was pressed: no key after it counts.
bool break_pressed = false;

constexpr struct {
    int code;
    int key;
} function_keys[] = {
    {KEY_LEFT, KEY_LEFT_ARROW},
    {KEY_RIGHT, KEY_RIGHT_ARROW},
    {KEY_UP, KEY_UP_ARROW},
    {KEY_DOWN, KEY_DOWN_ARROW},
    {KEY_HOME, KEY_HOME_KEY},
    {KEY_END, KEY_END_KEY},
    {KEY_PPAGE, KEY_PAGE_UP},
    {KEY_NPAGE, KEY_PAGE_DOWN},
    {KEY_BACKSPACE, KEY_BACKSPACE_KEY},
    {KEY_DC, KEY_DELETE_KEY},
    {KEY_BTAB, KEY_BACK_TAB},
    {KEY_ENTER, KEY_RETURN},
    {KEY_F(6), KEY_NEXT_WINDOW},
    {KEY_F(18), KEY_PREVIOUS_WINDOW},
    {KEY_F(7), KEY_PREVIOUS_PAGE},
    {KEY_F(8), KEY_NEXT_PAGE},
    {KEY_F(10), KEY_CLOSE_WINDOW},
};

int key_of_code(int code) {
    for (const auto& entry : function_keys) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return KEY_OTHER;
}

int key_of_character(wint_t character) {
    if (character == '\n' || character == '\r') {
        return KEY_RETURN;
    }
    if (character == 127 || character == 8) {
        return KEY_BACKSPACE_KEY;
    }
    return static_cast<int>(character);
}

ClickTab* first_tab_strip(WindowObject* window) {
    for (Object* control : window->focus_chain()) {
        if (ClickTab* strip = dynamic_cast<ClickTab*>(control)) {
            return strip;
        }
    }
    return nullptr;
}

void switch_window(int direction) {
    const std::vector<WindowObject*>& stack = window_stack();
    if (stack.size() < 2) {
        return;
    }
    if (direction > 0) {
        raise_window(stack.front());
    } else {
        lower_window(stack.back());
    }
}

void handle_requester_key(WindowObject* window, int key) {
    int button = window->requester.take_key(key);
    if (button >= 0) {
        window->press_requester_button(button);
    }
}

// The deepest shown control at (x, y) of the window that takes clicks.
Object* control_at(Object* object, int x, int y) {
    Object* found = nullptr;
    for (Object* child : object->children) {
        if (!object->is_visible_child(child) || !child->place.contains(x, y)) {
            continue;
        }
        if (child->takes_focus() && !child->is_disabled()) {
            found = child;
        }
        if (Object* deeper = control_at(child, x, y)) {
            found = deeper;
        }
    }
    return found;
}

// Reads the keys the terminal has ready, up to the first that queues input
// for the program: the program handles it before the next key comes, as
// it would between two key presses. Whether one was read.
bool dispatch_ready_input() {
    bool any = false;
    break_pressed = false;
    for (long queued = InputQueue::queued_count();
         queued == InputQueue::queued_count() && !break_pressed;) {
        wint_t character = 0;
        int got = wget_wch(stdscr, &character);
        if (got == ERR) {
            return any;
        }
        any = true;
        if (got == KEY_CODE_YES && character == KEY_MOUSE) {
            MEVENT event;
            if (getmouse(&event) == OK && (event.bstate & BUTTON1_PRESSED)) {
                handle_click(event.x, event.y);
            }
        } else if (got == KEY_CODE_YES && character == KEY_RESIZE) {
            screen_resized();
        } else if (got == KEY_CODE_YES) {
            take_key(key_of_code(static_cast<int>(character)));
        } else {
            take_key(key_of_character(character));
        }
    }
    return true;
}

}  // namespace

void take_key(int key) {
    if (key == KEY_CTRL_C) {
        exec::Signal(exec::SIGBREAKF_CTRL_C);
        break_pressed = true;
        return;
    }
    bool shortcut = escape_pending && key < KEY_BASE && std::isalnum(key);
    escape_pending = key == KEY_ESCAPE && !escape_pending;
    if (shortcut) {
        press_shortcut_in(active_window(), static_cast<char>(key));
    } else if (!escape_pending) {
        handle_key(key);
    }
}

void press_shortcut_in(WindowObject* window, char letter) {
    if (window != nullptr && window->has_requester) {
        handle_requester_key(window, static_cast<unsigned char>(letter));
        return;
    }
    if (window == nullptr) {
        return;
    }
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // The buttons shown and enabled, in reading order, are in the focus chain.
    for (Object* control : window->focus_chain()) {
        Button* button = dynamic_cast<Button*>(control);
        if (button != nullptr && button->shortcut() == wanted) {
            button->press();
            return;
        }
    }
}

void handle_key(int key) {
    WindowObject* window = active_window();
    if (window == nullptr) {
        return;
    }
    if (key == KEY_NEXT_WINDOW || key == KEY_PREVIOUS_WINDOW) {
        switch_window(key == KEY_NEXT_WINDOW ? 1 : -1);
    } else if (window->has_requester) {
        handle_requester_key(window, key);
    } else if (key == KEY_CLOSE_WINDOW) {
        window->input.queue(WMHI_CLOSEWINDOW);
    } else if (key == KEY_TAB || key == KEY_BACK_TAB) {
        window->step_focus(key == KEY_TAB ? 1 : -1);
    } else if (key == KEY_CTRL_L) {
        clearok(curscr, TRUE);
    } else if (key == KEY_PREVIOUS_PAGE || key == KEY_NEXT_PAGE) {
        if (ClickTab* strip = first_tab_strip(window)) {
            strip->key(key);
        }
    } else if (window->focused() != nullptr) {
        window->focused()->key(key);
    }
}

void handle_click(int x, int y) {
    const std::vector<WindowObject*>& stack = window_stack();
    for (auto at = stack.rbegin(); at != stack.rend(); ++at) {
        WindowObject* window = *at;
        if (!window->frame.contains(x, y)) {
            continue;
        }
        raise_window(window);
        if (window->has_requester) {
            int button = window->requester_button_at(x, y);
            if (button >= 0) {
                window->press_requester_button(button);
            }
            return;
        }
        int local_x = x - window->frame.x;
        int local_y = y - window->frame.y;
        if (local_y == 0 && local_x >= window->frame.width - 4) {
            window->input.queue(WMHI_CLOSEWINDOW);
        } else if (Object* control = control_at(window, local_x, local_y)) {
            control->click(local_x, local_y);
        }
        return;
    }
}

void pump_events(int wake_fd) {
    if (!screen_taken()) {
        exec::wait_for_readable(wake_fd);
        return;
    }
    if (dispatch_ready_input()) {
        return;
    }
    render();
    pollfd watched[2] = {{terminal_input_fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    // A resize arrives only while this waits (it is blocked elsewhere), so
    // one that comes while the screen is drawn still wakes the wait.
    if (ppoll(watched, 2, nullptr, &resize_unblocked()) < 0 && errno != EINTR) {
        return;
    }
    // The terminal is gone: as a hang-up, the editor ends.
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        exec::Signal(exec::SIGBREAKF_CTRL_C);
        return;
    }
    dispatch_ready_input();
}

}  // namespace intuition
