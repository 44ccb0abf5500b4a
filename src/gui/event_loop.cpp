#include "gui/event_loop.h"

#include "gui/commands.h"
#include "gui/gui_state.h"
#include "gui/startup.h"
#include "gui/window_protocol.h"
#include "platform/dos/dos.h"
#include "platform/dos/stamp.h"
#include "platform/exec/signals.h"

using namespace intuition;

namespace {

using Command = void (*)(int id, bool* close_request);

// Drains a property window; closes it when asked, once its queue is empty.
void drain_property_window(WindowSlot& slot, Command command, void (*close)()) {
    bool close_request = false;
    for (std::uint32_t event; (event = WM_HANDLEINPUT(slot.object)) != 0;) {
        std::uint32_t kind = event & WMHI_CLASSMASK;
        if (kind == WMHI_CLOSEWINDOW) {
            close_request = true;
        } else if (kind == WMHI_GADGETUP) {
            command(static_cast<int>(event & WMHI_GADGETMASK), &close_request);
        }
    }
    if (close_request) {
        close();
    }
}

// The main window's close gadget ends the loop; the window stays on screen
// until shutdown disposes it.
void drain_main_window() {
    WindowSlot& slot = slots().main;
    for (std::uint32_t event; (event = WM_HANDLEINPUT(slot.object)) != 0;) {
        std::uint32_t kind = event & WMHI_CLASSMASK;
        if (kind == WMHI_CLOSEWINDOW) {
            slot.window = nullptr;
            loop_state().quit = true;
        } else if (kind == WMHI_GADGETUP) {
            main_command(static_cast<int>(event & WMHI_GADGETMASK));
        }
    }
}

}  // namespace

LoopState& loop_state() {
    static LoopState state;
    return state;
}

void start_loop() {
    LoopState& state = loop_state();
    state = LoopState();
    state.port_mask = 1u << gui().port->signal_bit;
    slots().main.signal_mask = sig_mask_of(slots().main.object);
}

void run_pass() {
    WindowSlots& windows = slots();
    std::uint32_t received =
        exec::Wait(windows.main.signal_mask | windows.server.signal_mask |
                   windows.vhost.signal_mask | windows.path.signal_mask | windows.user.signal_mask |
                   loop_state().port_mask | exec::SIGBREAKF_CTRL_C);
    if (received & exec::SIGBREAKF_CTRL_C) {
        loop_state().quit = true;
    }
    if (windows.user.signal_mask & received) {
        drain_property_window(windows.user, user_command, close_user_window);
    }
    if (windows.path.signal_mask & received) {
        drain_property_window(windows.path, path_command, close_path_window);
    }
    if (windows.vhost.signal_mask & received) {
        drain_property_window(windows.vhost, vhost_command, close_vhost_window);
    }
    if (windows.server.signal_mask & received) {
        drain_property_window(windows.server, server_command, close_server_window);
    }
    if (windows.main.signal_mask & received) {
        drain_main_window();
    }
}

int run_program() {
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
    gui_cleanup();
    return started ? 0 : 1;
}
