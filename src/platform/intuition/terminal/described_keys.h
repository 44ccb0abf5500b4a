// The key strings that the terminal's description gives for the keys the
// editor answers.
#pragma once

#include <vector>

#include "platform/intuition/terminal/key_decoder.h"

namespace intuition {

// The control sequences that the description set up for the terminal
// names for the editor's keys (the cursor keys, the keypad's corners,
// Home, End, Delete, Page Up and Down, Shift+Tab, the keypad's Enter and
// the function keys the editor reads). Call it once the description is
// set up.
std::vector<DescribedKey> described_keys();

}  // namespace intuition
