// The editor's one event loop.
#pragma once

#include <cstdint>

#include "model/entries.h"

struct LoopState {
    bool quit = false;
    std::uint32_t port_mask = 0;
    // The entries that the main window's index name and MIME fields edit.
    IndexNode* current_index = nullptr;
    MimeNode* current_mime = nullptr;
    // The files that a Save or Use asked about before writing them (2 for
    // Save, 1 for Use), while that question is open; else 0.
    int files_asked_about = 0;
};

LoopState& loop_state();

// The program: start-up, the loop until the quit flag is set, shutdown.
// Returns 0 when the editor ran, also when it ended by a break, and 1 when
// it could not start (start-up printed why).
int run_program();

// Sets up the loop state for a started editor.
void start_loop();

// One pass: waits for input or a break, then drains the windows in order:
// User, Path, Virtual Host, Server Properties, main.
void run_pass();
