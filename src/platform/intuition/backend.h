// What a drawing backend hands the shared part of the toolkit at run time,
// once it has connected to its display in LockPubScreen.
#pragma once

namespace intuition {

// `close_display` runs when intuition.library closes: the backend lets go of
// the display it connected to. None: nothing to let go.
void on_intuition_closed(void (*close_display)());

}  // namespace intuition
