// What the tests of the web backend need beyond the toolkit's test port:
// the protocol's two ends.
#pragma once

#include <string_view>

#include "platform/intuition/testing.h"

namespace intuition {

// Takes the page's lines from `input_fd` and writes the protocol to
// `output_fd` (-1 for each: standard input and output), before
// LockPubScreen.
void use_page(int input_fd, int output_fd);
// One line as the page sends it, acted on at once.
void page_sends(std::string_view line);
// The page's name for the object.
long handle_of(Object* object);

}  // namespace intuition
