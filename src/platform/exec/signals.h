// The signals of the one task, its Wait, its message ports, and the break
// signal that Ctrl-C raises.
#pragma once

#include <cstdint>

namespace exec {

// Ctrl-C (SIGINT) sets this signal.
inline constexpr std::uint32_t SIGBREAKF_CTRL_C = 0x1000;

// Takes SIGINT from here on: it sets SIGBREAKF_CTRL_C instead of ending the
// program. Call it before anything else runs.
void install_break_handler();

// A free signal bit (16 to 31), or -1 when none is left.
int AllocSignal();
void FreeSignal(int bit);

// Sets `bits` for the task; a Wait for any of them returns.
void Signal(std::uint32_t bits);

// Sleeps, running the window system's events, until one of `bits` is
// set; returns those that are set and clears them. It never polls.
std::uint32_t Wait(std::uint32_t bits);

struct MsgPort {
    int signal_bit;
};

// A message port with a signal bit of its own, or none.
MsgPort* CreateMsgPort();
void DeleteMsgPort(MsgPort* port);

// Test switch: the next CreateMsgPort fails.
void fail_next_message_port();

}  // namespace exec
