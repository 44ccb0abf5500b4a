// What the terminal sends, decoded into keys, clicks and pastes, to the
// active window in the order the person gave them.
#include <poll.h>
#include <signal.h>

#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <deque>

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

#include "platform/exec/signals.h"
#include "platform/intuition/terminal/gadgets.h"
#include "platform/intuition/terminal/key_decoder.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/layout.h"
#include "platform/intuition/terminal/screen.h"

namespace intuition {

namespace {

// Ctrl-C was pressed: no key after it counts.
bool break_pressed = false;

ClickTab* first_tab_strip(WindowObject* window) {
    for (Object* control : window->focus_chain()) {
        if (control->kind() == Kind::CLICKTAB) {
            return static_cast<ClickTab*>(control);
        }
    }
    return nullptr;
}

// A key that the focused control left, or one without a focused control:
// Tab and Shift+Tab move the focus, F7 and F8 turn the window's pages,
// Ctrl-L draws the screen again.
void handle_window_key(WindowObject* window, KeyPress key) {
    if (key == Key::TAB || key == Key::BACK_TAB) {
        window->step_focus(key == Key::TAB ? 1 : -1);
    } else if (key == Key::CTRL_L) {
        clearok(curscr, TRUE);
    } else if (key == Key::PREVIOUS_PAGE || key == Key::NEXT_PAGE) {
        if (ClickTab* strip = first_tab_strip(window)) {
            strip->key(key);
        }
    }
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

void handle_requester_key(WindowObject* window, KeyPress key) {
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

// What the terminal sent, decoded, that is not yet handled.
std::deque<TerminalInput> waiting;
KeyDecoder decoder(Encoding::BYTES);

std::int64_t now_ms() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void decoded(const std::vector<TerminalInput>& inputs) {
    waiting.insert(waiting.end(), inputs.begin(), inputs.end());
}

// Reads the bytes the terminal has ready, without waiting, and decodes
// them. Whether any came; a terminal that is gone (as a hang-up) gives the
// break and counts as input.
bool read_terminal() {
    pollfd ready = {terminal_input_fd(), POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) {
        return false;
    }
    char bytes[4096];
    ssize_t got = (ready.revents & POLLIN) ? read(ready.fd, bytes, sizeof bytes) : 0;
    if (got > 0) {
        std::vector<TerminalInput> inputs;
        decoder.feed(std::string_view(bytes, static_cast<std::size_t>(got)), now_ms(), &inputs);
        decoded(inputs);
        return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
        return false;
    }
    exec::Signal(exec::SIGBREAKF_CTRL_C);
    return true;
}

// Time has passed without bytes: a lone Escape may now be the Escape key.
void wait_over() {
    std::vector<TerminalInput> inputs;
    decoder.wait_over(now_ms(), &inputs);
    decoded(inputs);
}

void take_input(const TerminalInput& input) {
    forget_refusal();
    if (input.kind == TerminalInput::CLICK) {
        handle_click(input.x, input.y);
    } else if (input.kind == TerminalInput::PASTE) {
        take_paste(input.text);
    } else if (input.alt) {
        take_alt_key(input.key);
    } else {
        take_key(input.key);
    }
}

// Handles what the terminal sent, up to the first that queues input for
// the program: the program handles it before the next comes, as it would
// between two key presses. Whether there was any.
bool handle_waiting_input() {
    bool any = !waiting.empty();
    break_pressed = false;
    for (long queued = InputQueue::queued_count();
         !waiting.empty() && queued == InputQueue::queued_count() && !break_pressed;) {
        TerminalInput input = std::move(waiting.front());
        waiting.pop_front();
        take_input(input);
    }
    return any;
}

// The wait for input: until the decoder's delay, if it has one.
void wait_for_terminal(int wake_fd) {
    int delay = decoder.wait_ms(now_ms());
    timespec timeout = {delay / 1000, (delay % 1000) * 1000000L};
    pollfd watched[2] = {{terminal_input_fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    // A resize arrives only while this waits (it is blocked elsewhere), so
    // one that comes while the screen is drawn still wakes the wait.
    ppoll(watched, 2, delay >= 0 ? &timeout : nullptr, &resize_unblocked());
}

}  // namespace

void take_key(KeyPress key) {
    if (key == Key::CTRL_C) {
        exec::Signal(exec::SIGBREAKF_CTRL_C);
        break_pressed = true;
        return;
    }
    handle_key(key);
}

void take_alt_key(KeyPress key) {
    if (key.is_ascii_letter_or_digit()) {
        press_shortcut_in(active_window(), static_cast<char>(key.character()));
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
        if (control->kind() == Kind::BUTTON &&
            static_cast<Button*>(control)->shortcut() == wanted) {
            static_cast<Button*>(control)->press();
            return;
        }
    }
}

void handle_key(KeyPress key) {
    WindowObject* window = active_window();
    if (window == nullptr) {
        return;
    }
    if (key == Key::NEXT_WINDOW || key == Key::PREVIOUS_WINDOW) {
        switch_window(key == Key::NEXT_WINDOW ? 1 : -1);
    } else if (window->has_requester) {
        handle_requester_key(window, key);
    } else if (key == Key::CLOSE_WINDOW) {
        window->input.queue(WMHI_CLOSEWINDOW);
    } else if (window->focused() == nullptr || window->focused()->key(key) == KeyResult::IGNORED) {
        handle_window_key(window, key);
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

void start_input(Encoding encoding, std::vector<DescribedKey> described) {
    decoder = KeyDecoder(encoding, std::move(described));
    waiting.clear();
}

void take_paste(const std::vector<char32_t>& text) {
    WindowObject* window = active_window();
    if (window != nullptr && !window->has_requester && window->focused() != nullptr) {
        window->focused()->paste(text);
    }
}

void pump_events(int wake_fd) {
    if (!screen_taken()) {
        exec::wait_for_readable(wake_fd);
        return;
    }
    if (handle_waiting_input()) {
        return;
    }
    if (read_terminal()) {
        handle_waiting_input();
        return;
    }
    render();
    wait_for_terminal(wake_fd);
    follow_terminal_size();
    if (!read_terminal()) {
        wait_over();
    }
    handle_waiting_input();
}

}  // namespace intuition
