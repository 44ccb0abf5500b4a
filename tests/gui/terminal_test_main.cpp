// The window tests on the terminal backend: the editor's start-up takes a
// pseudo-terminal of 100 by 30 that this process holds both ends of, and
// what it draws there is read and dropped.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/exec/signals.h"
#include "platform/intuition/terminal/terminal_testing.h"

namespace {

void drop_what_is_drawn(int keyboard) {
    char bytes[4096];
    while (read(keyboard, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    exec::install_break_handler();
    winsize size = {};
    size.ws_row = 30;
    size.ws_col = 100;
    int keyboard = -1;
    int terminal = -1;
    if (openpty(&keyboard, &terminal, nullptr, nullptr, &size) != 0) {
        std::perror("openpty");
        return 1;
    }
    std::thread(drop_what_is_drawn, keyboard).detach();
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    intuition::use_terminal(fdopen(dup(terminal), "r"), fdopen(dup(terminal), "w"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
