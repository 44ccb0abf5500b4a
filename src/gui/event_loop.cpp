/*
 * Runs the editor from start-up through its event loop to clean-up. A pass sleeps until a window,
 * the shared port or a break signals, then passes the input on to the commands of the signalled
 * windows. Commands and breaks end the loop through the quit flag in the shared loop state; it is
 * tested between passes, so the pass that sets it still drains its remaining windows.
 */
#include "gui/event_loop.h"

#include "gui/gui_state.h"
#include "gui/startup.h"
#include "gui/window_table.h"
#include "platform/dos/dos.h"
#include "platform/dos/stamp.h"
#include "platform/exec/signals.h"

using namespace intuition;

namespace {

// The order the windows are drained in, property windows first, the most
// nested first.
constexpr WindowIndex DRAIN_ORDER[WINDOW_COUNT] = {WINDOW_USER, WINDOW_PATH, WINDOW_VHOST,
                                                   WINDOW_SERVER, WINDOW_MAIN};

// Drains a window; closes it when asked, once its queue is empty.
void drain_window(const WindowEntry& entry) {
    // Only noted during the loop, which goes on asking the window object for input until it
    // returns 0.
    bool close_request = false;
    for (std::uint32_t event; (event = WM_HANDLEINPUT(entry.slot.object)) != 0;) {
        std::uint32_t kind = event & WMHI_CLASSMASK;
        if (kind == WMHI_CLOSEWINDOW) {
            close_request = true;
        } else if (kind == WMHI_GADGETUP) {
            // One event word carries both the class and the gadget ID, so each is masked out
            // before use.
            entry.command(static_cast<int>(event & WMHI_GADGETMASK), &close_request);
        }
    }
    if (close_request) {
        entry.close();
    }
}

// The signals of the open windows.
std::uint32_t window_signals() {
    // Gathered anew for each wait, because commands open and close windows between waits.
    std::uint32_t mask = 0;
    for (WindowIndex which : DRAIN_ORDER) {
        mask |= slot_of(which).signal_mask;
    }
    return mask;
}

}  // namespace

LoopState& loop_state() {
    static LoopState state;
    return state;
}

void start_loop() {
    LoopState& state = loop_state();
    state = LoopState();
    // The port gives a bit number while Wait takes a mask: bit 5, for example, becomes 32.
    state.port_mask = 1u << gui().port->signal_bit;
    slots().main.signal_mask = sig_mask_of(slots().main.object);
}

void run_pass() {
    std::uint32_t received =
        exec::Wait(window_signals() | loop_state().port_mask | exec::SIGBREAKF_CTRL_C);
    if (received & exec::SIGBREAKF_CTRL_C) {
        loop_state().quit = true;
    }
    for (WindowIndex which : DRAIN_ORDER) {
        const WindowEntry& entry = window_entry(which);
        // Looks at the slot only now, so it sees what the commands of windows drained earlier in
        // this pass did to it.
        if (entry.slot.signal_mask & received) {
            drain_window(entry);
        }
    }
}

int run_program() {
    // The handlers are in place before gui_init, so that a break during start-up meets them too.
    exec::install_break_handler();
    exec::run_on_ending_signal(dos::remove_unfinished_file);
    dos::interrupt_digests_with(exec::break_pending);
    int started = gui_init();
    if (started) {
        start_loop();
        while (!loop_state().quit) {
            run_pass();
        }
    }
    // Runs after a failed start as well, to release what start-up had acquired by then.
    gui_cleanup();
    return started ? 0 : 1;
}
