// The event pump that exec's Wait runs: blocks until the terminal has
// input or `wake_fd` can be read (the break), never polling, and handles
// the input that came.
#pragma once

namespace intuition {

void pump_events(int wake_fd);

}  // namespace intuition
