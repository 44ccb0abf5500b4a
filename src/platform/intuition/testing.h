// The toolkit's test port: what the tests of the windows do and read, as a
// person does and sees, the same for every drawing backend. It names no type
// of a backend, so the same tests run against each.
//
// Each action returns after the backend queued what the person's action
// queues; a pass of the loop then handles it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/intuition/intuition.h"

namespace intuition {

// --- Acting as a person does -----------------------------------------------

// Queues `event` (a class with a gadget ID) in the window object's input.
void queue_input(Object* window_object, std::uint32_t event);
// Gives the keyboard to `gadget`, its window active.
void focus(Object* gadget);
// A click on the button: the edit in the focused field of its window ends
// first (its gadget-up, when the field reports, queues before the button's).
void press(Object* button);
// The button's shortcut (Alt and its underlined letter) in that window,
// with the same order as press.
void press_shortcut(Object* window_object, char letter);
// Focuses the field and replaces its text as typing does; the edit has not
// ended. Characters the field takes not are left out, and it keeps its limit.
void type_text(Object* string_gadget, const char* text);
// Return in the field: its edit ends.
void end_edit(Object* string_gadget);
// Types `number` into the number field, which keeps its range.
void enter_number(Object* integer_gadget, std::int32_t number);
// A click on the checkbox: it toggles, and reports when it reports.
void click_checkbox(Object* checkbox);
// Chooses the row as a person does: the list browser reports it.
void choose_row(Object* listbrowser, int row);
void choose_tab(Object* clicktab, int tab);
// The close button of the window's frame: WMHI_CLOSEWINDOW.
void close_window(Object* window_object);
// The key that turns the window's pages, forward (`direction` 1, Ctrl+Tab)
// or back (-1, Ctrl+Shift+Tab), typed wherever the window's focus is, the
// window active.
void turn_page(Object* window_object, int direction);

// --- Reading what a person sees --------------------------------------------

// False when the gadget or a group it lies in is disabled.
bool is_enabled(Object* gadget);
bool is_open(Object* window_object);
// The gadget that has the keyboard focus of the window, or none.
Object* focused_gadget(Object* window_object);
std::string title_of(Object* window_object);
// A string gadget: its bytes; an integer gadget: its number; a checkbox:
// "on" or "off".
std::string text_shown(Object* gadget);
// Each row's column texts joined by "|".
std::vector<std::string> rows_of(Object* listbrowser);
// The selected row, -1 for none.
int selected_row(Object* listbrowser);
int current_tab(Object* clicktab);
// The requester over the window as "title|body|button|...", each button
// as EasyRequest was given it; "" for none.
std::string requester_of(Object* window_object);
// Presses the requester's button `button` (as EasyRequest was given it),
// or its last when none is named.
void answer_requester(Object* window_object, const char* button = nullptr);
// Escape typed in the requester over the window, as a person types it: it
// presses the last button. (In a terminal a lone Escape waits a moment for
// the letter of a shortcut; Escape twice is the Escape key at once.)
void escape_requester(Object* window_object);

// The window's contents as text, the same bytes from every backend: one
// object a line, indented two spaces a level, in the order they lie in:
//   window "title"
//   group vertical|horizontal ["frame label"]
//   pages
//   clicktab ID "tab|tab|..." current N
//   button ID "text with _"
//   string ID "label" limit N [hidden] [reports] "text"
//   integer ID "label" range MIN..MAX N
//   checkbox ID "text" on|off [reports]
//   listbrowser ID "label" "title:percent|..." [titles] rows N
//   space
//   bevel
// A disabled object's line ends with " disabled". "label" is the text of
// the label beside the gadget or its accessible name, "" for none.
std::string describe(Object* window_object);

}  // namespace intuition
