// The options of a program's command line that its drawing backend takes
// for itself: the desktop editor's are the toolkit's standard options
// (-reverse, -style STYLE, -platform NAME, -display DISPLAY, ...); the
// terminal's and the web backend take none.
#pragma once

#include <string>

namespace intuition {

// Takes the backend's options out of the arguments argv[1] to
// argv[*argc - 1], which keep their order and are ended by a null pointer
// again, and keeps them for when LockPubScreen connects to the display.
// Returns "" or, when an option lacks its value, what is wrong.
std::string take_backend_options(int* argc, char** argv);

// The lines of a usage text that name those options, each ended by a
// newline; "" when the backend takes none.
const char* backend_options_usage();

}  // namespace intuition
