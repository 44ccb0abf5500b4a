// Whether the file that save_prefs would write can be read back whole.
#pragma once

#include <string>

// What makes a line of the file longer than the reader's line buffer takes
// whole (so that the reader would split it), as a text for a message: the
// setting, or the entry and its fields. "" when every line fits.
//
// Only a logdir line and a path line can be too long: the values of every
// other line have capacities that keep it shorter, escapes included.
std::string overlong_line();
