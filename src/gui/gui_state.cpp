/*
 * Holds the editor's single GUI state, created on first use.
 */
#include "gui/gui_state.h"

const char* const ABOUT_TEXT =
    "QuillMarsh 0.5 Preferences Editor \xa9 2026 the QuillMarsh developers";

GuiState& gui() {
    static GuiState state;
    return state;
}

intuition::Object* gadget(GadgetId id) { return gui().gadgets[id]; }
