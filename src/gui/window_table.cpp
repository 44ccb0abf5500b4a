#include "gui/window_table.h"

#include "gui/commands.h"
#include "gui/event_loop.h"
#include "gui/windows.h"

namespace {

void main_window_command(int id, bool*) { main_command(id); }

// The main window's close ends the loop; the window stays on screen until
// shutdown disposes it.
void close_main_window() {
    slots().main.window = nullptr;
    loop_state().quit = true;
}

}  // namespace

const WindowEntry& window_entry(WindowIndex which) {
    WindowSlots& records = slots();
    static const WindowEntry table[WINDOW_COUNT] = {
        {build_main_window, main_window_command, close_main_window, records.main},
        {build_server_window, server_command, close_server_window, records.server},
        {build_vhost_window, vhost_command, close_vhost_window, records.vhost},
        {build_path_window, path_command, close_path_window, records.path},
        {build_user_window, user_command, close_user_window, records.user},
    };
    return table[which];
}

WindowSlot& slot_of(WindowIndex which) { return window_entry(which).slot; }
