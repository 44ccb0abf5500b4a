// Whether the file that save_prefs would write can be read back whole.
#pragma once

#include <cstddef>
#include <string>

#include "prefsfile/load_prefs.h"

// The longest line that the reader takes whole, its newline included.
constexpr std::size_t LONGEST_LINE = LINE_BUFFER_SIZE - 1;

// What makes the file that save_prefs writes have a line of `longest`
// bytes, longer than LONGEST_LINE, as a text for a message: the setting,
// or the entry and its fields.
//
// Only a logdir line and a path line can be too long: the values of every
// other line have capacities that keep it shorter, escapes included.
std::string overlong_line(std::size_t longest);
