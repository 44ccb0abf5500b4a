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
};

LoopState& loop_state();

// The program: start-up, the loop until the quit flag is set, shutdown.
// Returns 0 in every case.
int run_program();

// Sets up the loop state for a started editor.
void start_loop();

// One pass: waits for input or a break, then drains the windows in order:
// User, Path, Virtual Host, Server Properties, main.
void run_pass();
