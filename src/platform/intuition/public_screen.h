// The public screen that every drawing backend's LockPubScreen hands out,
// and the switch that makes locking it fail.
#pragma once

#include "platform/intuition/intuition.h"

namespace intuition {

// False when the screen-failure switch (fail_screen) is on: LockPubScreen
// then fails before it tries the display.
bool screen_may_be_locked();

// The public screen, for LockPubScreen to return once its backend has
// connected to the display.
Screen* public_screen();

}  // namespace intuition
