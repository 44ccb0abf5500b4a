// Every signal held back for as long as one of these lives, so that a signal
// handler never finds a step half done: a message half held, a temporary
// file made but not yet known to the clean-up that removes it.
#pragma once

#include <csignal>

namespace dos {

class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace dos
