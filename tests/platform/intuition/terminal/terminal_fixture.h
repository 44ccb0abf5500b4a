// The terminal backend on a pseudo-terminal of 80 by 24 that this process
// holds both ends of: what the backend writes is kept, and keys can be
// typed into it as a person types them.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/intuition/intuition.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/terminal_testing.h"

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window object made of `root`, opened; disposed after the test.
    intuition::Object* open_window(const char* title, intuition::Object* root);
    // Gives the terminal back, as closing the toolkit does.
    void give_back();
    // Types bytes into the terminal, as the keyboard sends them.
    void type_into_terminal(const std::string& bytes);
    // What the backend wrote to the terminal so far.
    std::string written();
    // Waits (a second at most) until the backend has written `text`.
    bool wrote(const std::string& text);
    std::vector<std::string> screen() { return intuition::screen_lines(); }
    // The events queued in `window`, in order, as "up <id>" or "close".
    std::vector<std::string> events(intuition::Object* window);

    termios settings_before_{};
    int terminal_ = -1;  // the side the backend uses
    bool given_back_ = false;

private:
    void drain();

    int keyboard_ = -1;  // the side a person types into
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::string written_;
    std::vector<intuition::Object*> windows_;
};

// A key's name as the tests show it ("Home", "Tab"), or "U+" and the
// number of a character without one.
std::string key_name(intuition::KeyPress key);
