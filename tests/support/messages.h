// What the program printed through its output channel while a piece of a
// test ran, for comparing with the messages it must print.
#pragma once

#include <functional>
#include <string>

// Runs `action` with the program's messages held back, and returns them
// instead of printing them.
std::string messages_of(const std::function<void()>& action);
