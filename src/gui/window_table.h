// The table of the five windows, read by start-up, the event loop and
// clean-up: how each is built, what its controls do, how it closes and
// where its record is.
#pragma once

#include "gui/gui_state.h"
#include "gui/window_parts.h"
#include "gui/window_protocol.h"

struct WindowEntry {
    // Builds the whole window into the table, or returns none.
    intuition::Object* (*build)(BuildTable* table);
    // Runs the command of a control; may ask for the window to close once
    // its pending input is handled.
    void (*command)(int id, bool* close_request);
    // Closes the window once its queue is drained after a close request.
    void (*close)();
    WindowSlot& slot;
};

// The entry of the window `which`.
const WindowEntry& window_entry(WindowIndex which);
