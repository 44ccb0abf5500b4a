// The one GUI state of the editor: the gadget table, the five window
// objects, the shared message port and the toolkit's libraries. Every
// member is none until start-up acquires it, so that shutdown can tell what
// exists.
#pragma once

#include "model/gadget_ids.h"
#include "platform/exec/signals.h"
#include "platform/intuition/intuition.h"

enum WindowIndex {
    WINDOW_MAIN,
    WINDOW_SERVER,
    WINDOW_VHOST,
    WINDOW_PATH,
    WINDOW_USER,
    WINDOW_COUNT
};

// intuition.library and the eleven classes.
inline constexpr int TOOLKIT_LIBRARY_COUNT = 12;

struct GuiState {
    intuition::Object* gadgets[GID_COUNT] = {};
    exec::MsgPort* port = nullptr;
    intuition::Library* libraries[TOOLKIT_LIBRARY_COUNT] = {};
    intuition::Interface* interfaces[TOOLKIT_LIBRARY_COUNT] = {};
};

GuiState& gui();

// The control of `id` in the gadget table, or none.
intuition::Object* gadget(GadgetId id);

// The screen title of every window.
extern const char* const ABOUT_TEXT;
