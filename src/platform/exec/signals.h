// The signals of the one task, its Wait, its message ports, and the break
// signal that Ctrl-C raises.
#pragma once

#include <cstdint>

namespace exec {

// Ctrl-C (SIGINT) sets this signal.
inline constexpr std::uint32_t SIGBREAKF_CTRL_C = 0x1000;

// Takes SIGINT, SIGHUP (the terminal or the session gone) and SIGTERM (the
// system asking the program to end) from here on: each sets
// SIGBREAKF_CTRL_C instead of ending the program. Call it before anything
// else runs.
void install_break_handler();

// From now on every catchable signal that ends the program and is neither
// a break nor ignored (SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1 and the like, the
// real-time signals, the faults SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP and SIGSYS, and SIGINT, SIGHUP and SIGTERM where no break takes
// them) first runs `cleanup`, then ends the program by the same signal, as
// it would have (with a core where one is made). Cleanups run in the order
// they were given, at most eight; each must be safe to call in a signal
// handler. A signal that already has a handler (a sanitizer's) keeps it.
void run_on_ending_signal(void (*cleanup)());

// Whether a break arrived that no Wait has taken yet; it stays for Wait.
bool break_pending();

// A free signal bit (16 to 31), or -1 when none is left.
int AllocSignal();
void FreeSignal(int bit);

// Sets `bits` for the task; a Wait for any of them returns.
void Signal(std::uint32_t bits);

// Sleeps, running the event pump, until one of `bits` is set; returns
// those that are set and clears them. It never polls.
std::uint32_t Wait(std::uint32_t bits);

// A drawing backend's event pump: blocks until input arrives or the file
// descriptor `wake` (which the break writes to) becomes readable, and
// handles that input, which may set signals. It never polls.
using EventPump = void (*)(int wake);
// Installs the pump that Wait runs; with none, Wait waits for a break.
void set_event_pump(EventPump pump);
// Blocks until `fd` can be read (or has hung up), for pumps of their own.
void wait_for_readable(int fd);

struct MsgPort {
    int signal_bit;
};

// A message port with a signal bit of its own, or none.
MsgPort* CreateMsgPort();
void DeleteMsgPort(MsgPort* port);

// Test switch: the next CreateMsgPort fails.
void fail_next_message_port();

}  // namespace exec
