// The public screen that every drawing backend's LockPubScreen hands out,
// and the switch that makes locking it fail.
#pragma once

#include <string>

#include "platform/intuition/intuition.h"

namespace intuition {

// False when the screen-failure switch (fail_screen) is on: LockPubScreen
// then fails before it tries the display.
bool screen_may_be_locked();

// The public screen, for LockPubScreen to return once its backend has
// connected to the display.
Screen* public_screen();

// Says why LockPubScreen gives none, for pubscreen_failure; "" when it
// gives a screen.
void set_pubscreen_failure(std::string why);

}  // namespace intuition
