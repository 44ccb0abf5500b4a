/*
 * Holds the one screen object, the lock-failure switch and the text of the last failure, all
 * shared by the whole program.
 */
#include "platform/intuition/public_screen.h"

#include <utility>

namespace intuition {

struct Screen {};

namespace {

bool screen_fails = false;
Screen the_screen;
std::string failure;

}  // namespace

bool screen_may_be_locked() {
    // A reason left by an earlier try must not outlast it.
    failure.clear();
    return !screen_fails;
}

Screen* public_screen() { return &the_screen; }

void set_pubscreen_failure(std::string why) { failure = std::move(why); }

std::string pubscreen_failure() { return failure; }

void UnlockPubScreen(Screen*) {}

void fail_screen(bool fail) { screen_fails = fail; }

}  // namespace intuition
