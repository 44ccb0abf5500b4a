/*
 * Hands out one static, empty Screen, so unlocking releases nothing, and keeps the lock-failure
 * switch as last set.
 */
#include "platform/intuition/public_screen.h"

namespace intuition {

struct Screen {};

namespace {

bool screen_fails = false;
Screen the_screen;

}  // namespace

bool screen_may_be_locked() { return !screen_fails; }

Screen* public_screen() { return &the_screen; }

void UnlockPubScreen(Screen*) {}

void fail_screen(bool fail) { screen_fails = fail; }

}  // namespace intuition
