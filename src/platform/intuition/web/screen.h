// The page as the public screen: LockPubScreen takes the protocol's input
// and output, and the event pump reads the page's lines.
#pragma once

#include <string_view>

namespace intuition::web {

// The event pump that exec's Wait runs: tells the page what changed, then
// blocks until the page sends a line or `wake` can be read (the break),
// never polling, and acts on each whole line. The end of the page's input
// is a break.
void pump_events(int wake);

}  // namespace intuition::web
