/*
 * Runs the terminal backend against a pseudo-terminal whose other end the test holds. SetUp opens
 * the pair, starts a reader thread, gives the backend two streams on the terminal side and takes
 * the screen; TearDown undoes this in an order that lets the thread end. The reader collects the
 * output in one string, shared with the tests under a mutex. Typed bytes go in at the keyboard
 * side, and what a window queues comes out as short strings to compare.
 */
#include "terminal_fixture.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/intuition/terminal/screen.h"

using namespace intuition;

void TerminalTest::SetUp() {
    winsize size = {};
    size.ws_row = 24;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&keyboard_, &terminal_, nullptr, nullptr, &size), 0);
    // Kept from before the backend changes any mode, so that a test can compare them after
    // give_back().
    tcgetattr(terminal_, &settings_before_);
    // Each stream gets a duplicate, since fclose closes the descriptor under it and terminal_ must
    // stay open for tcgetattr.
    input_ = fdopen(dup(terminal_), "r");
    output_ = fdopen(dup(terminal_), "w");
    reader_ = std::thread([this] { drain(); });
    // Must come before LockPubScreen, whose answer depends on TERM.
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    use_terminal(input_, output_);
    ASSERT_NE(LockPubScreen(), nullptr);
}

void TerminalTest::TearDown() {
    for (Object* window : windows_) {
        DisposeObject(window);
    }
    give_back();
    use_terminal(nullptr, nullptr);
    std::fclose(input_);
    std::fclose(output_);
    // The last descriptor of the terminal side: once it is closed the reader's poll reports a
    // hang-up and drain() returns, which the join waits for.
    close(terminal_);
    reader_.join();
    // Only after the join, as the reader polls this descriptor until it ends.
    close(keyboard_);
    EXPECT_EQ(live_objects(), 0);
}

void TerminalTest::give_back() {
    // A test may give the screen back early; TearDown then calls this again without effect.
    if (!given_back_) {
        give_back_screen();
        given_back_ = true;
    }
}

// Reads what the backend writes, so that the terminal never fills up.
void TerminalTest::drain() {
    char bytes[4096];
    for (;;) {
        pollfd ready = {keyboard_, POLLIN, 0};
        if (poll(&ready, 1, 100) < 0 || (ready.revents & (POLLHUP | POLLNVAL | POLLERR))) {
            return;
        }
        if ((ready.revents & POLLIN) == 0) {
            continue;
        }
        ssize_t got = read(keyboard_, bytes, sizeof bytes);
        if (got <= 0) {
            return;
        }
        // Taken only once there are bytes, so that a waiting poll never holds up written().
        std::lock_guard<std::mutex> lock(mutex_);
        written_.append(bytes, static_cast<std::size_t>(got));
    }
}

std::string TerminalTest::written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

bool TerminalTest::wrote(const std::string& text) {
    // The reader runs on its own thread and may lag behind the backend, so one look is not enough.
    for (int i = 0; i < 100; ++i) {
        if (written().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void TerminalTest::type_into_terminal(const std::string& bytes) {
    ASSERT_EQ(write(keyboard_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

Object* TerminalTest::open_window(const char* title, Object* root) {
    Object* window = NewWindowObject({title, "screen", nullptr, nullptr}, root);
    EXPECT_NE(window, nullptr);
    windows_.push_back(window);
    EXPECT_NE(WM_OPEN(window), nullptr);
    return window;
}

std::vector<std::string> TerminalTest::events(Object* window) {
    std::vector<std::string> taken;
    // Empties the queue, so a later call returns only what was queued since.
    for (std::uint32_t event; (event = WM_HANDLEINPUT(window)) != 0;) {
        if ((event & WMHI_CLASSMASK) == WMHI_CLOSEWINDOW) {
            taken.push_back("close");
        } else {
            taken.push_back("up " + std::to_string(event & WMHI_GADGETMASK));
        }
    }
    return taken;
}

std::string key_name(KeyPress key) {
    const struct {
        Key key;
        const char* name;
    } names[] = {
        {Key::CTRL_C, "^C"},
        {Key::TAB, "Tab"},
        {Key::RETURN, "Return"},
        {Key::ESCAPE, "Esc"},
        {Key::LEFT, "Left"},
        {Key::RIGHT, "Right"},
        {Key::UP, "Up"},
        {Key::DOWN, "Down"},
        {Key::HOME, "Home"},
        {Key::END, "End"},
        {Key::PAGE_UP, "PageUp"},
        {Key::PAGE_DOWN, "PageDown"},
        {Key::BACKSPACE, "Backspace"},
        {Key::DELETE, "Delete"},
        {Key::BACK_TAB, "BackTab"},
        {Key::NEXT_WINDOW, "F6"},
        {Key::PREVIOUS_WINDOW, "S-F6"},
        {Key::PREVIOUS_PAGE, "F7"},
        {Key::NEXT_PAGE, "F8"},
        {Key::CLOSE_WINDOW, "F10"},
    };
    for (const auto& entry : names) {
        if (key == entry.key) {
            return entry.name;
        }
    }
    // The number is decimal: 'g' gives "U+103".
    return key.is_character() ? "U+" + std::to_string(key.character()) : "an unnamed key";
}
